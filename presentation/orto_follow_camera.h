#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"

// A camera that copies another camera's zoom every frame.
class OrtoFollowCamera : public engine::Component {
  ENGINE_TYPE(OrtoFollowCamera, engine::Component)

 public:
  engine::Ref<engine::Camera> cameraToFollow;
  engine::Ref<engine::Camera> thisCamera;  // the camera on this object, found at start

  void Start() override;
  void Update() override;
};
