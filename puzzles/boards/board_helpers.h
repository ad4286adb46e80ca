#pragma once

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_2d.h"

namespace engine {
class Camera;
}

// Small steps the board puzzles share: the fraction of a timed glide, the 2D hit under a screen
// position, the tree tests on pieces and slots, and angle differences that wrap around 360.
class BoardHelpers {
 public:
  // elapsed / duration clamped to [0, 1]; 1 when the duration is not above 0.
  static float Fraction(float elapsed, float duration);
  // The 2D hit at the world point of a screen position (through `cam`, or the main camera when
  // null); empty without a camera.
  static engine::RaycastHit2D HitAtScreen(const engine::Camera* cam, engine::Vector3 screen);
  // `o` is `parent` or lies below it.
  static bool IsAtOrBelow(const engine::SceneObject* o, const engine::SceneObject* parent);
  // The object of the first child, or null.
  static engine::SceneObject* FirstChild(const engine::SceneObject* o);
  // The smallest distance in degrees between two angles, in [0, 180]: 0 and 359.5 are 0.5 apart.
  static float AngleDistance(float a, float b);
  // The local z angle of a transform in [0, 360).
  static float LocalZ(const engine::Transform& t);
  // Takes (true) or lifts (false) the global input lock; nothing without an input hub.
  static void LockInput(bool locked);
  // Parents `o` under `parent` (none for null), keeping its world placement.
  static void Reparent(engine::SceneObject& o, engine::SceneObject* parent);
};
