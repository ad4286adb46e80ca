#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"

// A background layer that follows the main camera's position and zoom by its own shares, late
// in every frame (after the camera has moved).
class ParallaxLayer : public engine::Component {
  ENGINE_TYPE(ParallaxLayer, engine::Component)

 public:
  engine::Ref<engine::Camera> camera;  // the main camera, found at start
  float xParallax = 0.2f;
  float yParallax = 0.2f;
  float sizeParallax = 0.2f;
  // The orthographic size at which the layer has scale 1; the main camera's at start.
  float referenceSize = 6.2f;

  void Start() override;
  void LateUpdate() override;
};
