/*
 * Adds the camera's x movement since the last update, times the speed, to the layer's x.
 */
#include "presentation/parallax_move.h"

#include "engine/core/registration.h"

void ParallaxMove::Start() {
  // Without this the first update would count the camera's whole x as movement.
  if (cameraTransform) lastPosition = cameraTransform->transform().position();
}

void ParallaxMove::Update() {
  engine::SceneObject* cam = cameraTransform.get();
  if (!cam) return;
  const engine::Vector3 now = cam->transform().position();
  engine::Transform& t = transform();
  engine::Vector3 p = t.position();
  p.x += (now.x - lastPosition.x) * speedCoefficient;
  t.SetPosition(p);
  // Stored last, because the step above needs the previous value.
  lastPosition = now;
}

ENGINE_REGISTER_TYPE(ParallaxMove) {
  t.Field("cameraTransform", &ParallaxMove::cameraTransform);
  t.Field("speedCoefficient", &ParallaxMove::speedCoefficient);
  t.Field("lastPosition", &ParallaxMove::lastPosition);
}
