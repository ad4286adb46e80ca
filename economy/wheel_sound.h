#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// The spin wheel's pin clicks: one of four sounds by the wheel's speed and whether it is slowing.
class WheelSound : public engine::Component {
  ENGINE_TYPE(WheelSound, engine::Component)

 public:
  // The speed did not drop since the previous click.
  bool isIncreasing = true;
  // The wheel's speed at the previous click.
  float tempSpeed = 0;

  // The authored wheel calls it each time its pin is passed.
  void PinTriggered();
};
