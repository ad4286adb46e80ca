/*
 * Turns a press into a counted tap, locks input, and judges the tap after `winCheckDelay`.
 * Pressed() matches the object to a free entry or a decoy and starts Judge(), which waits and
 * hands the entry to Verdict(); that reopens the board, resets it or finishes it. `canTap` stays
 * false from the press to the verdict, so one judgement is pending at a time, and `judgedEntry_`
 * lets OnEnable() repeat one that was cut short.
 */
#include "puzzles/sequences/kv_tap_sequence_simple.h"

#include "engine/core/registration.h"

void KvTapSequenceSimple::OnEnable() {
  MiniGameInputController::OnEnable();
  if (!judgement_.TakeKept()) return;
  LockInput();
  judgement_.Start(*this, Judge(judgedEntry_));
}

// A skip changes nothing here.
void KvTapSequenceSimple::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

void KvTapSequenceSimple::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canTap || !canPlay || !hitObject) return;
  const engine::SceneObject* hit = hitObject.gameObject.get();
  const int entry = KvTapSequence::FreeEntry(sequence, hit);
  const Clickable* decoy = nullptr;
  for (const Clickable& c : clickables)
    if (c.obj.get() == hit) {
      decoy = &c;
      break;
    }
  if (entry < 0 && !decoy) return;
  // Reached only by a real tap: an object with no free entry that is no decoy has already
  // returned, uncounted.
  onClick.InvokeEvents();
  // The tap counts before the lock lifts the finger.
  canTap = false;
  ++currentTap;
  LockInput();
  if (entry >= 0) {
    sequence[size_t(entry)].onTap.InvokeEvents();
    sequence[size_t(entry)].isActive = true;
  } else {
    decoy->onTap.InvokeEvents();
  }
  // Stored before the start, because with no delay there is nothing to wait for, and a cut
  // judgement needs it later.
  judgedEntry_ = entry;
  judgement_.Start(*this, Judge(entry));
}

engine::Routine KvTapSequenceSimple::Judge(int entry) {
  if (winCheckDelay > 0) co_await engine::WaitForSeconds(winCheckDelay);
  // Cleared before the verdict fires events, so a deactivation caused by one of them does not keep
  // a judgement that is already over.
  judgement_.Ended();
  Verdict(entry);
}

void KvTapSequenceSimple::Verdict(int entry) {
  // `currentTap` was raised from -1 by the press, so the first tap must be entry 0. A decoy's -1
  // can never match.
  if (entry != currentTap) {
    if (resetOnFirstWrong) {
      canTap = true;
      UnlockInput();
      Reset();
      return;
    }
    canWin = false;
  }
  UnlockInput();
  // With three entries, taps 0 and 1 reopen the board and tap 2 settles it. The cast keeps an
  // empty sequence at -1 instead of wrapping round.
  if (currentTap < int32_t(sequence.size()) - 1) {
    canTap = true;
    return;
  }
  if (canWin) {
    FinishSolved(&onFinish);  // taps stay closed
    return;
  }
  canTap = true;
  Reset();
}

void KvTapSequenceSimple::Reset() {
  currentTap = -1;
  canWin = true;
  for (Sequence& s : sequence) {
    s.isActive = false;
    s.onReset.InvokeEvents();
  }
  onReset.InvokeEvents();
}

ENGINE_REGISTER_TYPE(KvTapSequenceSimple::Clickable) {
  t.Field("obj", &KvTapSequenceSimple::Clickable::obj);
  t.Field("onTap", &KvTapSequenceSimple::Clickable::onTap);
}

ENGINE_REGISTER_TYPE(KvTapSequenceSimple) {
  t.Field("canPlay", &KvTapSequenceSimple::canPlay);
  t.Field("resetOnFirstWrong", &KvTapSequenceSimple::resetOnFirstWrong);
  t.Field("winCheckDelay", &KvTapSequenceSimple::winCheckDelay);
  t.Field("sequence", &KvTapSequenceSimple::sequence);
  t.Field("clickables", &KvTapSequenceSimple::clickables);
  t.Field("onClick", &KvTapSequenceSimple::onClick);
  t.Field("onReset", &KvTapSequenceSimple::onReset);
  t.Field("onFinish", &KvTapSequenceSimple::onFinish);
  t.Field("currentTap", &KvTapSequenceSimple::currentTap);
  t.Field("canWin", &KvTapSequenceSimple::canWin);
  t.Field("canTap", &KvTapSequenceSimple::canTap);
  t.Property("CanPlay", &KvTapSequenceSimple::CanPlay, &KvTapSequenceSimple::SetCanPlay);
}
