#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace engine {
class Camera;
}  // namespace engine

// What the dials turned by dragging around them share: the finger's world point and angle about
// a dial, the tolerance window of a dial's angle, and the easing of a dial onto its target.
//
// The finger's world point is the point at distance -camZ along the camera's ray through the
// screen position: on the plane z = 0 for a camera on the view axis at z = camZ. Its angle about
// a centre is the angle of the vector from the centre to that point, counted from +x toward +y.
class DialHelpers {
 public:
  // The finger's world point; through the main camera when `cam` is null, the screen point itself
  // without one.
  static engine::Vector3 WorldPoint(const engine::Camera* cam, float camZ, engine::Vector3 screen);
  // The finger's angle about `centre`, in degrees (-180, 180].
  static float Angle(const engine::Camera* cam, float camZ, engine::Vector3 screen, engine::Vector3 centre);
  // A rotation of `degrees` about the view axis.
  static engine::Quaternion AboutZ(float degrees);

  // Angle `angle` (degrees, [0, 360)) lies within `offset` of `centre`: in [centre - offset,
  // centre + offset] around the circle, ends included. The centre is taken modulo 360 first, so a
  // negative target such as -90 is the window about 270; a window that ends exactly at 360 holds 0.
  static bool InWindow(float angle, float centre, float offset);

  // The piece's world rotation from where it stands to `degrees` about the view axis over `time`
  // (normalised linear interpolation; at once when `time` is not above 0), a timed step of
  // MinigameHelpers.
  static engine::Routine EaseTo(engine::Ref<engine::SceneObject> piece, float degrees, float time);
};
