#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Destroys its object a fixed time (game time) after its first frame.
class AutoDestroyGameObject : public engine::Component {
  ENGINE_TYPE(AutoDestroyGameObject, engine::Component)

 public:
  float destroyAfterSeconds = 2;

  void Start() override;
};
