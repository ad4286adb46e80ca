#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

// Designer-wired steps over one shared `duration` (read every frame): a turn by an angle that
// locks the game's input for the same time, a snap to an angle, a move and a scale, each linear
// and stepped once per frame. Each call starts its own routine beside any earlier one; a
// duration of 0 or less changes nothing. A snap (SetRotation) sets `locked`, and a running turn
// stops at its next frame when it sees it.
class KvTransition : public engine::Component {
  ENGINE_TYPE(KvTransition, engine::Component)

 public:
  float duration = 0.5f;
  bool locked = false;

  void SetDuration(float time) { duration = time; }
  void SetRotation(float z);
  void Rotate(float angle);
  void Move(engine::Vector3 target);
  void Scale(engine::Vector3 target);

 private:
  engine::Routine RotateCo(float angle);
  // The local position or scale (through `set`) from `start` to `target`.
  engine::Routine LerpCo(engine::Vector3 start, engine::Vector3 target, void (engine::Transform::*set)(engine::Vector3));
};
