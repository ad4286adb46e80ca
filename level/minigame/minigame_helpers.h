#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_2d.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

// Small steps the minigames share.
//
// Timed steps run on the game clock (the clock that pauses with the game): in each frame while
// the elapsed time is below the duration, the elapsed time grows by the frame's time, the pose is
// set to the blend at elapsed / duration capped at 1 and the step waits one frame; then the pose
// is set exactly to the end, and the step ends (so what follows it runs one frame after the pose
// first reached the end). The first step runs inside the starting call. A duration that is not
// above 0 (or a speed that is not, through TravelTime) sets the end pose at once and ends:
//
//   StartRoutine(MinigameHelpers::Glide(piece, piece->transform().localPosition(), {}, moveTime));
//   engine::Routine turn = MinigameHelpers::Turn(disc, from, to, turnTime);  // nested: a named
//   co_await turn;                                                           // local first
//
// Slot boards hold each piece as the first child of its slot: FirstChild finds it, Reparent moves
// it under another slot keeping its world placement, BlendToSlotCentre glides it to the centre.
// Angles about the view axis: LocalZ reads one in [0, 360); AngleDistance and AnglesWithin compare
// across 0 / 360 (0 and 359.5 are 0.5 apart).
class MinigameHelpers {
 public:
  // ---- timed steps ----
  // elapsed / duration clamped to [0, 1]; 1 when the duration is not above 0.
  static float Fraction(float elapsed, float duration);
  // distance / speed; 0 when the speed is not above 0 (the move lands at once).
  static float TravelTime(float distance, float speed);
  // `apply(t)` once per frame with the fraction t as above, then apply(1).
  static engine::Routine Blend(float duration, std::function<void(float)> apply);
  // The object's local position (or world position) from `from` to `to`, linearly.
  static engine::Routine Glide(engine::Ref<engine::SceneObject> object, engine::Vector3 from, engine::Vector3 to,
                               float duration, bool local = true);
  // The object's local rotation from `from` to `to`, by normalised linear interpolation.
  static engine::Routine Turn(engine::Ref<engine::SceneObject> object, engine::Quaternion from, engine::Quaternion to,
                              float duration);
  // The sprite's alpha from `from` to `to`, linearly.
  static engine::Routine Fade(engine::Ref<engine::SpriteRenderer> sprite, float from, float to, float duration);

  // ---- slot boards ----
  // The object of the first child, or null.
  static engine::SceneObject* FirstChild(const engine::SceneObject* o);
  // Parents `o` under `parent` (none for null), keeping its world placement.
  static void Reparent(engine::SceneObject& o, engine::SceneObject* parent);
  // The piece glides from its local position to its slot's centre (local zero).
  static engine::Routine BlendToSlotCentre(engine::Ref<engine::SceneObject> piece, float duration);
  // `o` is `parent` or lies below it.
  static bool IsAtOrBelow(const engine::SceneObject* o, const engine::SceneObject* parent);
  // The 2D hit at the world point of a screen position (through `cam`, or the main camera when
  // null); empty without a camera.
  static engine::RaycastHit2D HitAtScreen(const engine::Camera* cam, engine::Vector3 screen);

  // ---- angles ----
  // The step of a turn in `segments` steps: 360 / segments in whole degrees (7 gives 51); 0, with
  // an error naming `owner`, when segments is not above 0.
  static float SegmentStep(int segments, const engine::Component& owner);
  // The smallest distance in degrees between two angles, in [0, 180]: 0 and 359.5 are 0.5 apart.
  static float AngleDistance(float a, float b);
  // The angles are at most `tolerance` degrees apart across the wrap.
  static bool AnglesWithin(float a, float b, float tolerance);
  // The local z angle of a transform in [0, 360).
  static float LocalZ(const engine::Transform& t);
};
