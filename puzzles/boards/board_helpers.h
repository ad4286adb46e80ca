#pragma once

#include "level/minigame/minigame_helpers.h"

// The board puzzles' name for the minigame helpers.
using BoardHelpers = MinigameHelpers;
