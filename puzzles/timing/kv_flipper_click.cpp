/*
 * Runs a hold-and-release timing puzzle: a press on the handle starts an endless sweep of the
 * pointer, and the release freezes it and judges its height. `isMoving` ties a release to a press
 * that was accepted, while `canclick` closes the handle from that press until a miss has been
 * served. The sweep, the lock after a miss and the fall to the bottom are routines, and two of
 * them write the same pointer, so a press or a judged release stops them all before starting new
 * ones.
 */
#include "puzzles/timing/kv_flipper_click.h"

#include "engine/core/registration.h"
#include "level/minigame/minigame_helpers.h"

void KvFlipperClick::Start() {
  // Only x and z are taken from the authored pointer; its own y is ignored in favour of `yUp` and
  // `yDown`.
  const engine::Vector3 at = pointer ? pointer->transform().localPosition() : engine::Vector3();
  upPos = {at.x, yUp, at.z};
  downPos = {at.x, yDown, at.z};
}

void KvFlipperClick::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvFlipperClick::ClearBusyLatches() {
  if (isWon) return;
  isMoving = false;
  canclick = true;
}

void KvFlipperClick::StarMove() { StartRoutine(Sweep()); }

engine::Routine KvFlipperClick::Sweep() {
  for (;;) {
    engine::Routine up = MinigameHelpers::Glide(pointer, downPos, upPos, poitnerMoveTime);
    co_await up;
    engine::Routine down = MinigameHelpers::Glide(pointer, upPos, downPos, poitnerMoveTime);
    co_await down;
    // Sweeps of no length land at once: one pair per frame.
    if (poitnerMoveTime <= 0) co_await engine::WaitForFrame();
  }
}

// ---- the handle ----

void KvFlipperClick::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = hitObject.gameObject.get();
  if (!canclick || isWon || !hitObject.collider || !hit || hit != clickHandle.get()) return;
  // A miss may unlock before the fall ends: with a lock of 0.5 s the fall runs until 0.8 s.
  // Stopping it here keeps it from pulling against the new sweep.
  StopAllRoutines();
  // Set after the stop, which puts the latches back to idle and would reopen the handle.
  canclick = false;
  StartRoutine(Sweep());
  isMoving = true;
}

void KvFlipperClick::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (!isMoving) return;
  StopAllRoutines();  // the latches go back to idle here; the verdict sets them again
  Judge();
  isMoving = false;
}

void KvFlipperClick::Judge() {
  const float y = pointer ? pointer->transform().localPosition().y : 0.0f;
  canclick = false;
  // Both bounds are exclusive: for a zone of 0.25 to 0.5, a stop at 0.25 misses and one at 17/64
  // wins.
  if (yDownRed < y && y < yUpRed) {
    // Set before the events run, so that `ClearBusyLatches` can no longer reopen the handle.
    isWon = true;
    FinishSolved(&completed);
    goodHit.InvokeEvents();
  } else {
    badHit.InvokeEvents();
    StartRoutine(MissLock());
  }
  StartRoutine(ReturnDown());
}

engine::Routine KvFlipperClick::MissLock() {
  LockInput();
  co_await engine::WaitForSeconds(disableClickDuration);
  canclick = true;
  UnlockInput();
}

engine::Routine KvFlipperClick::ReturnDown() {
  co_await engine::WaitForSeconds(kReturnDelay);
  // Tested after the wait, since the pointer may have gone during it.
  if (!pointer) co_return;
  engine::Routine fall = MinigameHelpers::Glide(pointer, pointer->transform().localPosition(), downPos, kReturnTime);
  co_await fall;
}

// Authored boards name fields by these strings, so `poitnerMoveTime` must keep its spelling to
// match them.
ENGINE_REGISTER_TYPE(KvFlipperClick) {
  t.Field("pointer", &KvFlipperClick::pointer);
  t.Field("clickHandle", &KvFlipperClick::clickHandle);
  t.Field("yUp", &KvFlipperClick::yUp);
  t.Field("yDown", &KvFlipperClick::yDown);
  t.Field("yUpRed", &KvFlipperClick::yUpRed);
  t.Field("yDownRed", &KvFlipperClick::yDownRed);
  t.Field("poitnerMoveTime", &KvFlipperClick::poitnerMoveTime);
  t.Field("goodHit", &KvFlipperClick::goodHit);
  t.Field("badHit", &KvFlipperClick::badHit);
  t.Field("completed", &KvFlipperClick::completed);
  t.Field("disableClickDuration", &KvFlipperClick::disableClickDuration);
  t.Field("upPos", &KvFlipperClick::upPos);
  t.Field("downPos", &KvFlipperClick::downPos);
  t.Field("isMoving", &KvFlipperClick::isMoving);
  t.Field("isWon", &KvFlipperClick::isWon);
  t.Field("canclick", &KvFlipperClick::canclick);
  t.Method("StarMove", &KvFlipperClick::StarMove);
}
