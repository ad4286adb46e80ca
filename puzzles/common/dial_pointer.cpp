/*
 * Maps a screen position to a world point and to its angle about a centre, and checks an angle
 * against a window that may wrap past 360.
 */
#include "puzzles/common/dial_pointer.h"

#include <cmath>

#include "engine/render/camera.h"

engine::Vector3 DialPointer::WorldPoint(const engine::Camera* cam, float camZ, engine::Vector3 screen) {
  if (!cam) cam = engine::Camera::main();
  if (!cam) return {screen.x, screen.y, 0};
  // A screen point's z is its distance from the camera along the view axis.
  return cam->ScreenToWorldPoint({screen.x, screen.y, -camZ});
}

float DialPointer::Angle(const engine::Camera* cam, float camZ, engine::Vector3 screen, engine::Vector3 centre) {
  const engine::Vector3 d = WorldPoint(cam, camZ, screen) - centre;
  // atan2(0, 0) is 0, so a finger exactly on the centre reads as 0 degrees.
  return std::atan2(d.y, d.x) * engine::kRad2Deg;
}

engine::Quaternion DialPointer::AboutZ(float degrees) { return engine::Quaternion::AngleAxis(degrees, {0, 0, 1}); }

bool DialPointer::InWindow(float angle, float centre, float offset) {
  centre = engine::mathf::Repeat(centre, 360.0f);
  const float lo = centre - offset, hi = centre + offset;
  if (lo < 0) return angle >= 360 - std::fabs(lo) || (angle >= 0 && angle <= hi);
  // A window past 360: centre 350 and offset 20 give 330 to 370, so 0 to 10 or 330 to 360 pass.
  if (hi >= 360) return angle <= hi - 360 || (angle >= lo && angle <= 360);
  return angle >= lo && angle <= hi;
}
