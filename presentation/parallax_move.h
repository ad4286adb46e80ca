#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

// A layer that adds a share of the camera's horizontal movement to its own x every frame.
class ParallaxMove : public engine::Component {
  ENGINE_TYPE(ParallaxMove, engine::Component)

 public:
  engine::Ref<engine::SceneObject> cameraTransform;
  float speedCoefficient = 0;
  engine::Vector3 lastPosition;  // the camera's position one frame ago

  void Start() override;
  void Update() override;
};
