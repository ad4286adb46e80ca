#pragma once

#include <vector>

#include "engine/core/object.h"

class ZoomZoneClickObject;

// One node of the tree of zoom-zone entries: an entry and the entries found directly under the
// content root of the zone it opens.
struct ZoomZoneLinking {
  // Editor display only.
  bool foldTask = false;
  engine::Ref<ZoomZoneClickObject> zzco;
  std::vector<ZoomZoneLinking> zoomZones;
};
