/*
 * Turns a screen position into an angle about a dial's centre, tests an angle against a window
 * that may cross 0, and eases a dial's rotation as a coroutine.
 */
#include "puzzles/common/dial_helpers.h"

#include <cmath>

#include "engine/render/camera.h"
#include "level/minigame/minigame_helpers.h"

engine::Vector3 DialHelpers::WorldPoint(const engine::Camera* cam, float camZ, engine::Vector3 screen) {
  if (!cam) cam = engine::Camera::main();
  if (!cam) return {screen.x, screen.y, 0};
  // A screen point's z is its distance from the camera along the view axis.
  return cam->ScreenToWorldPoint({screen.x, screen.y, -camZ});
}

float DialHelpers::Angle(const engine::Camera* cam, float camZ, engine::Vector3 screen, engine::Vector3 centre) {
  const engine::Vector3 d = WorldPoint(cam, camZ, screen) - centre;
  return std::atan2(d.y, d.x) * engine::kRad2Deg;
}

engine::Quaternion DialHelpers::AboutZ(float degrees) { return engine::Quaternion::AngleAxis(degrees, {0, 0, 1}); }

bool DialHelpers::InWindow(float angle, float centre, float offset) {
  centre = engine::mathf::Repeat(centre, 360.0f);
  const float lo = centre - offset, hi = centre + offset;
  // A window across 0: centre 10 and offset 20 give -10 to 30, so 350 and above or 0 to 30 pass.
  if (lo < 0) return angle >= 360 - std::fabs(lo) || (angle >= 0 && angle <= hi);
  if (hi >= 360) return angle <= hi - 360 || (angle >= lo && angle <= 360);
  return angle >= lo && angle <= hi;
}

engine::Routine DialHelpers::EaseTo(engine::Ref<engine::SceneObject> piece, float degrees, float time) {
  if (!piece) co_return;
  const engine::Quaternion from = piece->transform().rotation(), to = AboutZ(degrees);
  engine::Routine ease = MinigameHelpers::Blend(time, [piece, from, to](float t) {
    // The reference is looked up at every step, so a piece gone mid-turn is skipped; the last step
    // sets the exact target.
    if (engine::SceneObject* p = piece.get()) p->transform().SetRotation(t >= 1 ? to : engine::Quaternion::Lerp(from, to, t));
  });
  co_await ease;
}
