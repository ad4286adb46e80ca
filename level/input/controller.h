#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Base of the touch sources: turns fingers into the input hub's press, hold and release.
class Controller : public engine::Component {
  ENGINE_TYPE(Controller, engine::Component)

 public:
  // One pan step of the room camera from the current finger position.
  virtual void PanMove() {}
  // Delivers an owed release now.
  virtual void ForceRelease() {}
};
