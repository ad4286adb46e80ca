/*
 * Runs the timed moves, turns and fades of the minigames, and answers small questions about pieces
 * in slots and about angles. Glide, Turn and Fade each wrap one setter in a lambda and hand it to
 * Blend, which owns the frame loop; BlendToSlotCentre goes through Glide. No state is kept between
 * calls: a running step holds its own elapsed time and a ref to its target.
 */
#include "level/minigame/minigame_helpers.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

// ---- timed steps ----

float MinigameHelpers::Fraction(float elapsed, float duration) {
  // A NaN duration fails the comparison too, so it counts as done just like zero or a negative
  // one.
  return duration > 0 ? engine::mathf::Clamp01(elapsed / duration) : 1.0f;
}

float MinigameHelpers::TravelTime(float distance, float speed) { return speed > 0 ? distance / speed : 0.0f; }

engine::Routine MinigameHelpers::Blend(float duration, std::function<void(float)> apply) {
  float elapsed = 0;
  // With a duration of 0.25 and frames of 0.1 the fractions are 0.4, 0.8 and 1 (1.2 clamped), and
  // the call after the loop repeats 1 a frame later. A zero, negative or NaN duration skips the
  // loop, leaving that last call as the only one.
  while (elapsed < duration) {
    elapsed += engine::Time::deltaTime();
    apply(Fraction(elapsed, duration));
    co_await engine::WaitForFrame();
  }
  apply(1);
}

engine::Routine MinigameHelpers::Glide(engine::Ref<engine::SceneObject> object, engine::Vector3 from,
                                       engine::Vector3 to, float duration, bool local) {
  // The ref is captured by value and looked up on each step, since the object may be destroyed
  // during the glide; the routine then runs out its time without moving anything.
  engine::Routine blend = Blend(duration, [object, from, to, local](float t) {
    engine::SceneObject* o = object.get();
    if (!o) return;
    // The end is assigned rather than interpolated, so rounding cannot leave the object slightly
    // off it and callers may compare exactly.
    const engine::Vector3 p = t >= 1 ? to : engine::Vector3::Lerp(from, to, t);
    local ? o->transform().SetLocalPosition(p) : o->transform().SetPosition(p);
  });
  co_await blend;
}

engine::Routine MinigameHelpers::Turn(engine::Ref<engine::SceneObject> object, engine::Quaternion from,
                                      engine::Quaternion to, float duration) {
  engine::Routine blend = Blend(duration, [object, from, to](float t) {
    if (engine::SceneObject* o = object.get())
      o->transform().SetLocalRotation(t >= 1 ? to : engine::Quaternion::Lerp(from, to, t));
  });
  co_await blend;
}

engine::Routine MinigameHelpers::Fade(engine::Ref<engine::SpriteRenderer> sprite, float from, float to, float duration) {
  engine::Routine blend = Blend(duration, [sprite, from, to](float t) {
    if (engine::SpriteRenderer* s = sprite.get()) s->SetAlpha(t >= 1 ? to : engine::mathf::Lerp(from, to, t));
  });
  co_await blend;
}

// ---- slot boards ----

engine::SceneObject* MinigameHelpers::FirstChild(const engine::SceneObject* o) {
  if (!o || o->transform().childCount() == 0) return nullptr;
  return &o->transform().GetChild(0)->gameObject();
}

void MinigameHelpers::Reparent(engine::SceneObject& o, engine::SceneObject* parent) {
  o.transform().SetParent(parent ? &parent->transform() : nullptr, true);
}

engine::Routine MinigameHelpers::BlendToSlotCentre(engine::Ref<engine::SceneObject> piece, float duration) {
  // The start is read before the ref is moved into Glide. A null piece starts from zero, and the
  // glide then has nothing to move.
  const engine::Vector3 from = piece ? piece->transform().localPosition() : engine::Vector3();
  engine::Routine glide = Glide(std::move(piece), from, {}, duration);
  co_await glide;
}

bool MinigameHelpers::IsAtOrBelow(const engine::SceneObject* o, const engine::SceneObject* parent) {
  return o && parent && o->transform().IsChildOf(parent->transform());
}

engine::RaycastHit2D MinigameHelpers::HitAtScreen(const engine::Camera* cam, engine::Vector3 screen) {
  if (!cam) cam = engine::Camera::main();
  if (!cam) return {};
  const engine::Vector3 world = cam->ScreenToWorldPoint(screen);
  return engine::Physics2D::OverlapPoint({world.x, world.y});
}

// ---- angles ----

float MinigameHelpers::AngleDistance(float a, float b) {
  // For 720 and 1 the difference 719 reduces to 359, which is past the half turn and so becomes
  // 360 - 359 = 1.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

float MinigameHelpers::SegmentStep(int segments, const engine::Component& owner) {
  // The division is between integers, so only divisors of 360 close the circle: 8 steps of 45 make
  // 360, while 7 steps of 51 make 357.
  if (segments > 0) return float(360 / segments);
  engine::Debug::LogError(owner.GetType().name() + " " + owner.gameObject().name() +
                          ": rotationSegments must be above 0; the parts do not turn");
  return 0;
}

bool MinigameHelpers::AnglesWithin(float a, float b, float tolerance) { return AngleDistance(a, b) <= tolerance; }

float MinigameHelpers::LocalZ(const engine::Transform& t) {
  // fmod keeps the sign of its input, so -90 stays -90 here and the next line lifts it to 270.
  float z = std::fmod(t.localEulerAngles().z, 360.0f);
  if (z < 0) z += 360.0f;
  return z;
}
