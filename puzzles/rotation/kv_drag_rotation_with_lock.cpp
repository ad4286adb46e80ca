/*
 * Turns touch callbacks into a one-way easing of the knob and closes the play once the target is
 * reached. Pressed records the knob's rotation and the finger's angle, Holding hands each position
 * to Drag, and Drag starts a GoToRotation routine that tests for the target at every step. Two
 * flags steer this: `rotate` spans a single drag, `canRotate` the play from Start to Win. `rot`
 * holds just the easing, so ending a drag cannot stop the snap and the finish that Win starts.
 */
#include "puzzles/rotation/kv_drag_rotation_with_lock.h"

#include <utility>

#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/common/dial_helpers.h"

void KvDragRotationWithLock::Start() {
  cam = engine::Camera::main();
  camZ = cam ? cam->transform().position().z : 0.0f;
  canRotate = true;
}

// ---- touches ----

void KvDragRotationWithLock::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canRotate || !hitObject || hitObject.gameObject.get() != &gameObject()) return;
  rotate = true;
  onClick.InvokeEvents();
  SetRotationObject(position);
  onStartDrag.InvokeEvents();
}

void KvDragRotationWithLock::Holding(engine::Vector3 position) {
  MiniGameInputController::Holding(position);
  if (!canPlay || !rotate) return;
  // The stop is tested before the finger is followed, so a position over it does not aim the knob.
  // With `rotate` cleared, the later release fires no onEndDrag, and it takes a new press to go
  // on.
  if (const engine::Collider2D* stop = onHitStopRotate.get()) {
    if (MinigameHelpers::HitAtScreen(cam.get(), position).collider.get() == stop) {
      StopEasing();
      rotate = false;
      return;
    }
  }
  Drag(position);
}

void KvDragRotationWithLock::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (!canPlay || !rotate) return;
  // Win leaves `rotate` set, so the release that follows it still gets here and fires onEndDrag.
  rotate = false;
  StopEasing();
  onEndDrag.InvokeEvents();
}

// A skip changes nothing here.
void KvDragRotationWithLock::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

// ---- following the finger ----

void KvDragRotationWithLock::StopEasing() {
  if (rot) StopRoutine(rot);
  rot = {};
}

void KvDragRotationWithLock::SetRotationObject(engine::Vector3 mousePos) {
  if (!canRotate) return;
  currentMousePos = mousePos;
  StopEasing();
  startRot = transform().rotation();
  toMouseRot = DialHelpers::AboutZ(DialHelpers::Angle(cam.get(), camZ, mousePos, transform().position()));
}

void KvDragRotationWithLock::Drag(engine::Vector3 mousePos) {
  // A resting finger leaves the easing running; starting it afresh here would give it the full
  // duration again from wherever the knob stands.
  if (!canRotate || mousePos == currentMousePos) return;
  currentMousePos = mousePos;
  const engine::Quaternion now = DialHelpers::AboutZ(DialHelpers::Angle(cam.get(), camZ, mousePos, transform().position()));
  // Turns about z add up: with the knob at 90 and the finger at 0 on the press, a finger at -20
  // aims at 90 - 20 - 0 = 70. The aim counts from the press, not from the last move.
  const engine::Quaternion q = startRot * now * engine::Quaternion::Inverse(toMouseRot);
  // Stopped before the direction is tested, so a move the wrong way also halts an easing under
  // way.
  StopEasing();
  const bool clockwise = IsCwRot(transform().rotation(), q);
  if (clockwise == (side == Side::CW)) rot = StartRoutine(GoToRotation(q));
}

bool KvDragRotationWithLock::IsCwRot(engine::Quaternion from, engine::Quaternion to) {
  // Measures both ways round without a negative result: from 350 to 10, counter-clockwise is 360 -
  // 350 + 10 = 20 and clockwise 340. Equal angles give 0 against 360, so they count as
  // counter-clockwise.
  const float a = from.eulerAngles().z, b = to.eulerAngles().z;
  const float counterClockwise = a <= b ? b - a : 360 - a + b;
  const float clockwise = a <= b ? a + 360 - b : a - b;
  return counterClockwise > clockwise;
}

bool KvDragRotationWithLock::AtTarget() const {
  // This angle is the unsigned short way, so no wrapping is needed: a knob at 335 is 5 away from a
  // correctAngle of -30.
  return engine::Quaternion::Angle(transform().rotation(), DialHelpers::AboutZ(correctAngle)) <= allowedAngleOffset;
}

engine::Routine KvDragRotationWithLock::GoToRotation(engine::Quaternion q) {
  const engine::Quaternion from = transform().rotation();
  const float duration = goToMouseDirTime;
  // No length to ease over: the knob lands on the finger's angle at once.
  if (duration <= 0) {
    transform().SetRotation(q);
    if (AtTarget()) Win();
    co_return;
  }
  for (float elapsed = 0; elapsed < duration;) {
    elapsed += engine::Time::deltaTime();
    transform().SetRotation(engine::Quaternion::Lerp(from, q, MinigameHelpers::Fraction(elapsed, duration)));
    // Returning after Win leaves the knob to the snap; a further step here would pull it back
    // toward the finger.
    if (AtTarget()) {
      Win();
      co_return;
    }
    co_await engine::WaitForFrame();
  }
}

// ---- the win ----

void KvDragRotationWithLock::Win() {
  if (!canRotate) return;
  // Cleared before the routines start, so neither the finger nor a second Win can interfere with
  // the snap.
  canRotate = false;
  StartRoutine(RotateFinish(&gameObject(), correctAngle, kSnapTime));
  StartRoutine(WaitToFinish(kSnapTime));
}

engine::Routine KvDragRotationWithLock::RotateFinish(engine::Ref<engine::SceneObject> knob, float newAngle, float time) {
  engine::Routine ease = DialHelpers::EaseTo(std::move(knob), newAngle, time);
  co_await ease;
}

engine::Routine KvDragRotationWithLock::WaitToFinish(float time) {
  // Waits as long as the snap lasts, since the two routines run side by side.
  co_await engine::WaitForSeconds(time);
  UnlockInput();  // the knob never locks; the input is switched on all the same
  FinishSolved(&onFinish);
}

void KvDragRotationWithLock::ClearBusyLatches() {
  rotate = false;
  rot = {};
  // Without this, a win cut off before its finish would leave `canRotate` false and the knob
  // stuck.
  if (!finished()) canRotate = true;
}

ENGINE_REGISTER_ENUM(KvDragRotationWithLock::Side, {"CW", KvDragRotationWithLock::Side::CW},
                     {"CCW", KvDragRotationWithLock::Side::CCW})

ENGINE_REGISTER_TYPE(KvDragRotationWithLock) {
  t.Field("canPlay", &KvDragRotationWithLock::canPlay);
  t.Field("side", &KvDragRotationWithLock::side);
  t.Field("goToMouseDirTime", &KvDragRotationWithLock::goToMouseDirTime);
  t.Field("correctAngle", &KvDragRotationWithLock::correctAngle);
  t.Field("allowedAngleOffset", &KvDragRotationWithLock::allowedAngleOffset);
  t.Field("onHitStopRotate", &KvDragRotationWithLock::onHitStopRotate);
  t.Field("onClick", &KvDragRotationWithLock::onClick);
  t.Field("onStartDrag", &KvDragRotationWithLock::onStartDrag);
  t.Field("onEndDrag", &KvDragRotationWithLock::onEndDrag);
  t.Field("onFinish", &KvDragRotationWithLock::onFinish);
  t.Field("camZ", &KvDragRotationWithLock::camZ);
  t.Field("canRotate", &KvDragRotationWithLock::canRotate);
  t.Field("rotate", &KvDragRotationWithLock::rotate);
  t.Property("CanPlay", &KvDragRotationWithLock::CanPlay, &KvDragRotationWithLock::SetCanPlay);
}
