#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "level/interactables/interactable_object.h"

// An interactable that pans a camera sideways while dragged, between two limits: the scene
// follows the finger.
class ParallaxCameraObject : public Interfaces::Interactable::InteractableObject {
  ENGINE_TYPE(ParallaxCameraObject, Interfaces::Interactable::InteractableObject)

 public:
  engine::Ref<engine::SceneObject> cameraTransform;  // the camera moved
  float limitLeft = 0;
  float limitRight = 0;
  engine::Vector3 mouseStartPosition;   // touch world position at the press
  engine::Vector3 objectStartPosition;  // camera position at the press

  void MouseDown(engine::Vector3 mousePosition) override;
  void MouseDrag(engine::Vector3 mousePosition) override;

 private:
  // The screen position in the world through the interaction controller's static camera.
  static bool ToWorld(engine::Vector3 screen, engine::Vector3& world);
};
