/*
 * Each tap runs from Tap through Judge to Verdict: Tap advances currentTap and marks an entry
 * used, Judge waits, and Verdict compares the object with the entry at currentTap. canTap ties
 * them together: it closes at the tap, reopens after the verdict or a reset, and stays closed
 * after a win. Reset rewinds currentTap and the used marks.
 */
#include "puzzles/sequences/kv_tap_sequence.h"

#include "engine/core/registration.h"
#include "level/minigame/minigame_controller.h"

void KvTapSequence::OnEnable() {
  MiniGameInputController::OnEnable();
  // A kept judgement starts over with the stored object and waits the full winCheckDelay again;
  // without it canTap would stay false and block further taps.
  if (judgement_.TakeKept()) judgement_.Start(*this, Judge(judged_));
}

// A skip changes nothing here.
void KvTapSequence::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

int KvTapSequence::FreeEntry(const std::vector<Sequence>& entries, const engine::SceneObject* o) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].isActive && entries[i].sequenceObj.get() == o) return int(i);
  return -1;
}

void KvTapSequence::Tap(engine::SceneObject* go) {
  if (!go || !canTap || !canPlay || !gameObject().activeInHierarchy()) return;
  // Closed before any list runs, so a Tap called from one of them is ignored.
  canTap = false;
  ++currentTap;
  onClick.InvokeEvents();
  const int entry = FreeEntry(sequence, go);
  // With entries A, B, tapping A twice ends here at once, without the delay; with A, B, A the
  // second tap takes entry 2 and is judged wrong against entry 1.
  if (entry < 0) {
    Reset();
    canTap = true;
    return;
  }
  sequence[size_t(entry)].onTap.InvokeEvents();
  sequence[size_t(entry)].isActive = true;
  judged_ = go;
  judgement_.Start(*this, Judge(go));
}

engine::Routine KvTapSequence::Judge(engine::Ref<engine::SceneObject> go) {
  if (winCheckDelay > 0) co_await engine::WaitForSeconds(winCheckDelay);
  judgement_.Ended();
  Verdict(go.get());
}

void KvTapSequence::Verdict(const engine::SceneObject* go) {
  const bool inOrder = currentTap >= 0 && currentTap < int32_t(sequence.size()) && go &&
                       go == sequence[size_t(currentTap)].sequenceObj.get();
  if (!inOrder) {
    Reset();
    canTap = true;
    return;
  }
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i].tapNumber == currentTap) {
      events[i].onCorrect.InvokeEvents();
      corrected_.push_back(i);
      break;
    }
  if (currentTap == int32_t(sequence.size()) - 1) {
    Won();  // taps stay closed
    return;
  }
  canTap = true;
}

void KvTapSequence::Reset() {
  // The next tap increments currentTap to the restart index, hence the minus 1. With lockRestartOn
  // 2, a wrong tap at 3 sets currentTap to 1 and leaves entries 0 and 1 used; a wrong tap at 1
  // starts again from 0.
  const int32_t restart = (lockRestartOn < 0 || currentTap < lockRestartOn) ? 0 : lockRestartOn;
  currentTap = restart - 1;
  // Undo what the dropped taps did, latest first.
  for (size_t k = corrected_.size(); k-- > 0;) {
    // Walking down from the end means the erase below shifts only entries already visited.
    const size_t i = corrected_[k];
    if (i >= events.size() || events[i].tapNumber < restart) continue;
    events[i].onWrong.InvokeEvents();
    corrected_.erase(corrected_.begin() + std::ptrdiff_t(k));
  }
  for (size_t i = size_t(restart); i < sequence.size(); ++i) {
    sequence[i].isActive = false;
    sequence[i].onReset.InvokeEvents();
  }
  onReset.InvokeEvents();
}

void KvTapSequence::Won() {
  if (!ClaimFinish()) return;
  if (!finishMG) {
    SetEndFinishOwnMarker();
    return;
  }
  if (MinigameController* host = MinigameController::instance.get()) host->Finish();
}

ENGINE_REGISTER_TYPE(KvTapSequence::Sequence) {
  t.Field("sequenceObj", &KvTapSequence::Sequence::sequenceObj);
  t.Field("onTap", &KvTapSequence::Sequence::onTap);
  t.Field("onReset", &KvTapSequence::Sequence::onReset);
  t.Field("isActive", &KvTapSequence::Sequence::isActive);
}

ENGINE_REGISTER_TYPE(KvTapSequence::EventOnOrder) {
  t.Field("tapNumber", &KvTapSequence::EventOnOrder::tapNumber);
  t.Field("onCorrect", &KvTapSequence::EventOnOrder::onCorrect);
  t.Field("onWrong", &KvTapSequence::EventOnOrder::onWrong);
}

ENGINE_REGISTER_TYPE(KvTapSequence) {
  t.Field("finishMG", &KvTapSequence::finishMG);
  t.Field("canPlay", &KvTapSequence::canPlay);
  t.Field("winCheckDelay", &KvTapSequence::winCheckDelay);
  t.Field("lockRestartOn", &KvTapSequence::lockRestartOn);
  t.Field("sequence", &KvTapSequence::sequence);
  t.Field("onReset", &KvTapSequence::onReset);
  t.Field("events", &KvTapSequence::events);
  t.Field("onClick", &KvTapSequence::onClick);
  t.Field("currentTap", &KvTapSequence::currentTap);
  t.Field("canTap", &KvTapSequence::canTap);
  t.Property("CanPlay", &KvTapSequence::CanPlay, &KvTapSequence::SetCanPlay);
  t.Method("Tap", &KvTapSequence::Tap);
  // These change only canPlay: the attempt keeps its place, and a judgement already started still
  // reaches its verdict.
  t.Method("EnableGame", &KvTapSequence::EnableGame);
  t.Method("DisableGame", &KvTapSequence::DisableGame);
}
