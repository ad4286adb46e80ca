#pragma once

// A screen counts as a tablet when the main camera exists and its aspect ratio (width / height)
// is at most 1.5.
bool IsTabletScreen();
