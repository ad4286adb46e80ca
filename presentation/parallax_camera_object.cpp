/*
 * Turns a drag into a sideways camera pan. The press stores where the finger and the camera were,
 * and each drag computes the camera's place from those two points, so no error builds up over a
 * long drag.
 */
#include "presentation/parallax_camera_object.h"

#include "engine/core/registration.h"
#include "engine/render/camera.h"
#include "level/interactables/interaction_controller.h"

bool ParallaxCameraObject::ToWorld(engine::Vector3 screen, engine::Vector3& world) {
  Interfaces::Interactable::InteractionController* controller =
      Interfaces::Interactable::InteractionController::instance.get();
  // Measured through the static camera, since the panned one would shift the measured point as it
  // moves.
  engine::Camera* camera = controller ? controller->staticCamera.get() : nullptr;
  if (!camera) return false;
  world = camera->ScreenToWorldPoint(screen);
  return true;
}

void ParallaxCameraObject::MouseDown(engine::Vector3 mousePosition) {
  if (!ToWorld(mousePosition, mouseStartPosition)) return;
  if (cameraTransform) objectStartPosition = cameraTransform->transform().position();
}

void ParallaxCameraObject::MouseDrag(engine::Vector3 mousePosition) {
  InteractableObject::MouseDrag(mousePosition);
  engine::Vector3 world;
  engine::SceneObject* cam = cameraTransform.get();
  if (!cam || !ToWorld(mousePosition, world)) return;
  // The camera moves against the finger. Pressed at 0 with the camera at 1 and limits -2 and 4, a
  // finger at -2 gives 3, and one at -5 gives 6, clamped to 4.
  const float x = engine::mathf::Clamp(objectStartPosition.x - (world.x - mouseStartPosition.x), limitLeft, limitRight);
  cam->transform().SetPosition({x, objectStartPosition.y, objectStartPosition.z});
}

ENGINE_REGISTER_TYPE(ParallaxCameraObject) {
  t.Field("cameraTransform", &ParallaxCameraObject::cameraTransform);
  t.Field("limitLeft", &ParallaxCameraObject::limitLeft);
  t.Field("limitRight", &ParallaxCameraObject::limitRight);
  t.Field("mouseStartPosition", &ParallaxCameraObject::mouseStartPosition);
  t.Field("objectStartPosition", &ParallaxCameraObject::objectStartPosition);
}
