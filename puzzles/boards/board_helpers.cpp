/*
 * Stateless helpers for timing, picking, hierarchy and angles; BoardHelpers is an alias, so these
 * bodies define the members of MinigameHelpers.
 */
#include "puzzles/boards/board_helpers.h"

#include <cmath>

#include "engine/render/camera.h"
#include "level/input/input_manager.h"

float BoardHelpers::Fraction(float elapsed, float duration) {
  // A zero or negative duration counts as finished, which also avoids the division.
  return duration > 0 ? engine::mathf::Clamp01(elapsed / duration) : 1.0f;
}

engine::RaycastHit2D BoardHelpers::HitAtScreen(const engine::Camera* cam, engine::Vector3 screen) {
  // Falls back to the main camera; with neither, the result is an empty hit.
  if (!cam) cam = engine::Camera::main();
  if (!cam) return {};
  const engine::Vector3 world = cam->ScreenToWorldPoint(screen);
  return engine::Physics2D::OverlapPoint({world.x, world.y});
}

bool BoardHelpers::IsAtOrBelow(const engine::SceneObject* o, const engine::SceneObject* parent) {
  return o && parent && o->transform().IsChildOf(parent->transform());
}

engine::SceneObject* BoardHelpers::FirstChild(const engine::SceneObject* o) {
  if (!o || o->transform().childCount() == 0) return nullptr;
  return &o->transform().GetChild(0)->gameObject();
}

float BoardHelpers::AngleDistance(float a, float b) {
  // For 0 and 359.5 the remainder is 359.5, more than half a circle, so the result is 0.5.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

float BoardHelpers::LocalZ(const engine::Transform& t) {
  float z = std::fmod(t.localEulerAngles().z, 360.0f);
  // fmod keeps the sign, so -90 becomes 270.
  if (z < 0) z += 360.0f;
  return z;
}

void BoardHelpers::Reparent(engine::SceneObject& o, engine::SceneObject* parent) {
  o.transform().SetParent(parent ? &parent->transform() : nullptr, true);
}

void BoardHelpers::LockInput(bool locked) {
  if (InputManager* input = InputManager::instance.get()) locked ? input->DisableInputs() : input->EnableInputs();
}
