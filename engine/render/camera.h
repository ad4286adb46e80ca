#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_texture.h"

namespace engine {

// A half line: origin and unit direction.
struct Ray {
  Vector3 origin{};
  Vector3 direction{0, 0, 1};
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// How a camera takes part in drawing: a base camera draws by itself (in depth order); an overlay
// draws only as part of a base camera's stack, after it.
enum class CameraRenderType { Base, Overlay };

// An orthographic camera. It looks along its object's forward axis (+z unturned); cameras are
// placed at z = kDefaultZ by convention. The view is 2 * orthographicSize world units high and
// aspect() times that wide; the aspect is the screen's.
//
// Coordinates: screen points are pixels from the bottom left corner; viewport points run 0..1
// across the view. The z of a screen or viewport point given to a conversion is the distance
// from the camera along its view axis, and the z returned by WorldToScreenPoint and
// WorldToViewportPoint is that distance again.
class Camera : public Component {
  ENGINE_TYPE(Camera, Component)

 public:
  static constexpr float kDefaultZ = -10;
  static constexpr const char* kMainCameraTag = "MainCamera";

  float orthographicSize = 5;  // half the view height, world units
  float depth = 0;             // drawing order of base cameras, lower first
  int cullingMask = -1;        // layers drawn
  Color backgroundColor = Color::black();
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraRenderType renderType = CameraRenderType::Base;
  std::vector<Ref<Camera>> cameraStack;  // overlays drawn after this base camera, in order
  Ref<RenderTexture> targetTexture;      // drawn into this texture instead of the screen when set

  ~Camera() override;

  // The enabled camera on an active object tagged "MainCamera" (the earliest in scene order
  // when there are several), or null.
  static Camera* main();
  // Every enabled camera on an active object, in drawing order (depth, then scene order).
  static std::vector<Camera*> allCameras();

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // Starts on the near plane at the screen point and runs along the view axis.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
