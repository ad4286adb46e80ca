#pragma once

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/registry.h"

// Keeps the renderer on its object on its own material when the zoom zone containing it is
// sorted, and tells designer-wired targets when that zone starts to open and to close.
class SkipAddingZoomZoneMaterial : public engine::Component {
  ENGINE_TYPE(SkipAddingZoomZoneMaterial, engine::Component)

 public:
  engine::EventList<> onOpen;
  engine::EventList<> onClose;
  // Kept for authored data; raised by nothing.
  engine::EventList<float> changeAlpha;
};
