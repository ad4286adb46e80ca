/*
 * Runs a bar of segments up and down as a chain of short routines and judges presses against it.
 * StartMove starts the chain, in which each step changes one segment, waits, and starts the next
 * through cycle_, with barCounter as the shared position. A press on the click object stops the
 * chain, darkens the bar and starts an input lock, and after a miss also a new fill.
 */
#include "puzzles/sequences/kv_power_bar.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"

void KvPowerBar::Start() {
  if (!counted_) CountSegments();
}

void KvPowerBar::CountSegments() {
  // Set before the checks, so an empty bar is reported once and not at each call.
  counted_ = true;
  barObjectsAmount = barObjectsParent ? barObjectsParent->transform().childCount() : 0;
  // Leaving here also keeps the division below from dividing by zero.
  if (barObjectsAmount <= 0) {
    engine::Debug::LogError("KvPowerBar '" + gameObject().name() + "': the bar has no segments");
    barAppearTime = 0;
    return;
  }
  // A 2 second bar of 8 segments gets steps of 0.25 seconds.
  barAppearTime = loadFullBarTime / float(barObjectsAmount);
}

// A skip changes nothing here.
void KvPowerBar::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

engine::SceneObject* KvPowerBar::Segment(int index) const {
  // The child count is read afresh, so an index past the current children gives null, which
  // callers skip.
  if (!barObjectsParent || index < 0 || index >= barObjectsParent->transform().childCount()) return nullptr;
  return &barObjectsParent->transform().GetChild(index)->gameObject();
}

void KvPowerBar::StartMove() {
  if (!counted_) CountSegments();  // called before the first frame, from an enable list
  if (barObjectsAmount <= 0) return;
  // barCounter is kept, so the bar goes on from the segment it had reached.
  if (cycle_.running()) StopRoutine(cycle_);
  Fill();
}

void KvPowerBar::Fill() { cycle_ = StartRoutine(FillStep()); }

// Each step waits at least a frame, also when the bar has no time.
engine::Routine KvPowerBar::FillStep() {
  if (engine::SceneObject* s = Segment(barCounter)) s->SetActive(true);
  co_await engine::WaitForSeconds(barAppearTime);
  // The counter stays on the top segment, which EmptyStep then turns off first. Three segments
  // light as 0, 1, 2 and go dark as 2, 1, 0.
  if (barCounter >= barObjectsAmount - 1) {
    cycle_ = StartRoutine(EmptyStep());
    co_return;
  }
  ++barCounter;
  Fill();
}

engine::Routine KvPowerBar::EmptyStep() {
  if (engine::SceneObject* s = Segment(barCounter)) s->SetActive(false);
  co_await engine::WaitForSeconds(barAppearTime);
  if (barCounter > 0) {
    --barCounter;
    cycle_ = StartRoutine(EmptyStep());
    co_return;
  }
  // The counter is 0 here, so filling begins again at the lowest segment.
  Fill();
}

void KvPowerBar::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canClick || !canPlay || !hitObject) return;
  canClick = false;
  // A press on another object costs nothing: no event, no lock, and the bar runs on.
  if (hitObject.gameObject.get() != clickObject.get()) {
    canClick = true;
    return;
  }
  // Read before the loop below darkens the segments, since the correct bar may be one of them.
  const bool hit = correctActiveBar && correctActiveBar->activeSelf();
  for (int i = 0; i < barObjectsAmount; ++i)
    if (engine::SceneObject* s = Segment(i)) s->SetActive(false);
  if (hit) {
    // Claimed before the events, so `correct` and the marker come once per play even if canPlay is
    // set again.
    const bool first = ClaimFinish();
    if (first) correct.InvokeEvents();
    canPlay = false;
    if (first) SetEndFinishOwnMarker();
    // Must come before LockFor starts, or it would stop the lock too and input would stay locked.
    StopAllRoutines();
    barCounter = 0;
    StartRoutine(LockFor(CorrectWait));
  } else {
    incorrect.InvokeEvents();
    StopAllRoutines();
    barCounter = 0;
    StartRoutine(LockFor(IncorrectWait));
    // The new cycle starts along with the lock, so the bar already fills while input is locked.
    if (barObjectsAmount > 0) Fill();
  }
  canClick = true;
}

engine::Routine KvPowerBar::LockFor(float seconds) {
  canClick = false;
  LockInput();
  // With no wait time the lock is taken and released within the same call.
  if (seconds > 0) co_await engine::WaitForSeconds(seconds);
  UnlockInput();
  canClick = true;
}

ENGINE_REGISTER_TYPE(KvPowerBar) {
  t.Field("canPlay", &KvPowerBar::canPlay);
  t.Field("clickObject", &KvPowerBar::clickObject);
  t.Field("barObjectsParent", &KvPowerBar::barObjectsParent);
  t.Field("correctActiveBar", &KvPowerBar::correctActiveBar);
  t.Field("loadFullBarTime", &KvPowerBar::loadFullBarTime);
  t.Field("CorrectWait", &KvPowerBar::CorrectWait);
  t.Field("IncorrectWait", &KvPowerBar::IncorrectWait);
  t.Field("correct", &KvPowerBar::correct);
  t.Field("incorrect", &KvPowerBar::incorrect);
  t.Field("canClick", &KvPowerBar::canClick);
  t.Field("barObjectsAmount", &KvPowerBar::barObjectsAmount);
  t.Field("barAppearTime", &KvPowerBar::barAppearTime);
  t.Field("barCounter", &KvPowerBar::barCounter);
  // "CanPlay" goes through the accessors and is separate from the "canPlay" field, so authored
  // events can open or close the bar by that name.
  t.Property("CanPlay", &KvPowerBar::CanPlay, &KvPowerBar::SetCanPlay);
  t.Method("StartMove", &KvPowerBar::StartMove);
}
