/*
 * Turns, snaps, moves and scales the object's own transform. Rotate runs RotateCo, while Move and
 * Scale share LerpCo and differ only in the start value and the Transform setter they pass. The
 * snap and the turn talk through `locked`: SetRotation sets it, Rotate clears it and RotateCo
 * tests it before each step.
 */
#include "presentation/kv_transition.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "level/input/input_manager.h"

void KvTransition::SetRotation(float z) {
  const engine::Vector3 e = transform().localEulerAngles();
  transform().SetLocalEulerAngles({e.x, e.y, z});
  locked = true;
}

void KvTransition::Rotate(float angle) {
  if (InputManager* input = InputManager::instance.get())
    input->DisableInputsForDuration(duration);
  else
    engine::Debug::LogWarning("KvTransition on " + gameObject().name() + ": no InputManager to lock the input");
  // Cleared before the routine starts: RotateCo tests the flag before its first step, so one left
  // by an earlier snap would end the new turn unmoved.
  locked = false;
  StartRoutine(RotateCo(angle));
}

void KvTransition::Move(engine::Vector3 target) {
  StartRoutine(LerpCo(transform().localPosition(), target, &engine::Transform::SetLocalPosition));
}

void KvTransition::Scale(engine::Vector3 target) {
  StartRoutine(LerpCo(transform().localScale(), target, &engine::Transform::SetLocalScale));
}

engine::Routine KvTransition::RotateCo(float angle) {
  const engine::Vector3 start = transform().localEulerAngles();
  // The sum is not wrapped: a start of 300 and an angle of 90 lerp to 390, forward through 360,
  // not back to 30.
  const engine::Vector3 target = start + engine::Vector3(0, 0, angle);
  float elapsed = 0;
  while (elapsed < duration && !locked) {
    elapsed += engine::Time::deltaTime();
    transform().SetLocalEulerAngles(engine::Vector3::Lerp(start, target, std::min(elapsed / duration, 1.0f)));
    co_await engine::WaitForFrame();
  }
}

engine::Routine KvTransition::LerpCo(engine::Vector3 start, engine::Vector3 target,
                                     void (engine::Transform::*set)(engine::Vector3)) {
  float elapsed = 0;
  while (elapsed < duration) {
    // The cap lands the last step on the target: 0.3 s frames over 0.5 s give 0.6, then 1 instead
    // of 1.2.
    elapsed += engine::Time::deltaTime();
    (transform().*set)(engine::Vector3::Lerp(start, target, std::min(elapsed / duration, 1.0f)));
    co_await engine::WaitForFrame();
  }
}

ENGINE_REGISTER_TYPE(KvTransition) {
  t.Field("duration", &KvTransition::duration);
  t.Field("locked", &KvTransition::locked);
  t.Method("SetDuration", &KvTransition::SetDuration);
  t.Method("SetRotation", &KvTransition::SetRotation);
  t.Method("Rotate", &KvTransition::Rotate);
  t.Method("Move", &KvTransition::Move);
  t.Method("Scale", &KvTransition::Scale);
}
