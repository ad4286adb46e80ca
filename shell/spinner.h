#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Turns its object by one degree a frame about its own screen-normal axis (so the speed follows
// the frame rate).
class Spinner : public engine::Component {
  ENGINE_TYPE(Spinner, engine::Component)

 public:
  void Update() override;
};
