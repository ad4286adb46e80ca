/*
 * Copies the followed camera's orthographic size to the camera on its own object in each update.
 */
#include "presentation/orto_follow_camera.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

// Replaces whatever thisCamera held before.
void OrtoFollowCamera::Start() { thisCamera = GetComponent<engine::Camera>(); }

void OrtoFollowCamera::Update() {
  engine::Camera* self = thisCamera.get();
  engine::Camera* followed = cameraToFollow.get();
  // With either camera absent the size stays as it was.
  if (self && followed) self->orthographicSize = followed->orthographicSize;
}

ENGINE_REGISTER_TYPE(OrtoFollowCamera) {
  t.Field("cameraToFollow", &OrtoFollowCamera::cameraToFollow);
  t.Field("thisCamera", &OrtoFollowCamera::thisCamera);
}
