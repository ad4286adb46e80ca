/*
 * Tracks enabled cameras and converts points between screen, viewport and world space. Enabling
 * adds a camera to one list shared by all engines, disabling or destroying removes it, and main
 * and allCameras filter that list by the current engine on each call. The conversions chain
 * through viewport space: screen and viewport differ by a scale in pixels, viewport and world by
 * the camera's axes and orthographicSize.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/render/screen.h"

namespace engine {

ENGINE_REGISTER_ENUM(CameraRenderType, {"Base", CameraRenderType::Base}, {"Overlay", CameraRenderType::Overlay})

ENGINE_REGISTER_TYPE(Camera) {
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("depth", &Camera::depth);
  t.Field("cullingMask", &Camera::cullingMask);
  t.Field("backgroundColor", &Camera::backgroundColor);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("renderType", &Camera::renderType);
  t.Field("cameraStack", &Camera::cameraStack);
  t.Field("targetTexture", &Camera::targetTexture);
}

namespace {

// Enabled cameras on active objects, of every engine alive.
std::vector<Camera*>& Live() {
  static std::vector<Camera*> live;
  return live;
}

void Forget(Camera* c) {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), c), live.end());
}

// Cameras of the current engine.
std::vector<Camera*> Current() {
  std::vector<Camera*> out;
  Engine* e = Engine::current();
  for (Camera* c : Live())
    if (&c->gameObject().scene().engine() == e) out.push_back(c);
  return out;
}

}  // namespace

// The list holds raw pointers, so the entry must go even when a camera is destroyed while still
// listed; removing an absent one does nothing.
Camera::~Camera() { Forget(this); }

void Camera::OnEnable() {
  if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}

void Camera::OnDisable() { Forget(this); }

// Depth plays no part: of two tagged cameras, the one earlier in scene order wins even if it draws
// later.
Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : Current())
    if (c->CompareTag(kMainCameraTag) && (!best || c->order() < best->order())) best = c;
  return best;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out = Current();
  // std::sort may reorder equal elements, so order() settles equal depths and makes the result
  // repeatable.
  std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->order() < b->order();
  });
  return out;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return Screen::aspect(); }

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
  // At least 1, so that a screen of zero size doesn't divide by zero.
  const float w = float(std::max(1, pixelWidth())), h = float(std::max(1, pixelHeight()));
  return {p.x / w, p.y / h, p.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

// Moves the view's centre to 0 and scales to world units: with orthographicSize 5 and aspect 2, x
// = 0.75 gives 0.25 * 2 * 10 = 5 units along the right axis.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  const Transform& t = transform();
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return t.position() + t.right() * ((v.x - 0.5f) * 2 * halfW) + t.up() * ((v.y - 0.5f) * 2 * halfH) +
         t.forward() * v.z;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = transform();
  const Vector3 d = world - t.position();
  const float halfH = orthographicSize, halfW = orthographicSize * aspect();
  // Undoes ViewportToWorldPoint: 5 units right in a view 20 wide gives 5 / 20 + 0.5 = 0.75. A view
  // of no width maps to the centre.
  const float x = halfW != 0 ? Vector3::Dot(d, t.right()) / (2 * halfW) + 0.5f : 0.5f;
  const float y = halfH != 0 ? Vector3::Dot(d, t.up()) / (2 * halfH) + 0.5f : 0.5f;
  return {x, y, Vector3::Dot(d, t.forward())};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  // The near plane's distance replaces the incoming z. The view is orthographic, so the direction
  // doesn't depend on the point.
  return {ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane}), transform().forward()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine
