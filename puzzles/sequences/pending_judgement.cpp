/*
 * Tracks a board's pending judgement with two flags. `waiting_` lasts from Start() to Ended();
 * KeepIfCut() turns it into `kept_`, which TakeKept() hands out once so the owner can start the
 * judgement again.
 */
#include "puzzles/sequences/pending_judgement.h"

#include <utility>

#include "engine/core/scene_object.h"

void PendingJudgement::Start(engine::Component& owner, engine::Routine judgement) {
  // Set before the routine starts, because a judgement without a wait may call Ended() before
  // StartRoutine() returns.
  waiting_ = true;
  kept_ = false;
  routine_ = owner.StartRoutine(std::move(judgement));
  if (waiting_ && !routine_.running()) KeepIfCut(owner);  // refused: the object is inactive
}

void PendingJudgement::KeepIfCut(const engine::Component& owner) {
  if (!waiting_) return;
  if (owner.gameObject().activeInHierarchy() && routine_.running()) return;  // only disabled: it goes on
  waiting_ = false;
  kept_ = true;
}

bool PendingJudgement::TakeKept() { return std::exchange(kept_, false); }
