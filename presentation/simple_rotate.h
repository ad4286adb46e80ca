#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Spins its object about its own forward axis at a constant rate.
class SimpleRotate : public engine::Component {
  ENGINE_TYPE(SimpleRotate, engine::Component)

 public:
  float speed = 10;  // degrees per second of game time

  void Update() override;
};
