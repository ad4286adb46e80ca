/*
 * Recomputes the layer's scale and position from the camera in each late update, with nothing
 * carried over between frames except the reference size taken at start.
 */
#include "presentation/parallax_layer.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

void ParallaxLayer::Start() {
  camera = engine::Camera::main();
  if (camera) referenceSize = camera->orthographicSize;
}

void ParallaxLayer::LateUpdate() {
  engine::Camera* cam = camera.get();
  // A zero reference size would divide by zero below.
  if (!cam || referenceSize == 0) return;
  // With sizeParallax 0.2 and the camera at twice the reference size, s is 0.2 * (2 - 1) + 1 =
  // 1.2.
  const float s = sizeParallax * (cam->orthographicSize / referenceSize - 1) + 1;
  engine::Transform& t = transform();
  const engine::Vector3 scale = t.localScale();
  t.SetLocalScale({s, s, scale.z});
  const engine::Vector3 c = cam->transform().position();
  t.SetPosition({c.x * (1 - s + xParallax * s), c.y * (1 - s + yParallax * s), t.position().z});
}

ENGINE_REGISTER_TYPE(ParallaxLayer) {
  t.Field("camera", &ParallaxLayer::camera);
  t.Field("xParallax", &ParallaxLayer::xParallax);
  t.Field("yParallax", &ParallaxLayer::yParallax);
  t.Field("sizeParallax", &ParallaxLayer::sizeParallax);
  t.Field("referenceSize", &ParallaxLayer::referenceSize);
}
