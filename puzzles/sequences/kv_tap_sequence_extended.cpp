/*
 * Pressed matches a hit to the first unclicked member with that object, judges its place against
 * previousIndex, and then fires the member's events, resets or finishes the puzzle. The correct
 * flag remembers a slip until Clear restores it, so later presses in the right order can't mend
 * the attempt.
 */
#include "puzzles/sequences/kv_tap_sequence_extended.h"

#include "engine/core/registration.h"

// A skip changes nothing here.
void KvTapSequenceExtended::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

void KvTapSequenceExtended::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!hitObject) return;
  const engine::SceneObject* hit = hitObject.gameObject.get();
  currentIndex = -1;
  for (size_t i = 0; i < sequence.size(); ++i)
    if (!sequence[i].clicked && sequence[i].obj.get() == hit) {
      currentIndex = int32_t(i);
      break;
    }
  // A press on another object or an already clicked member ends here and counts for nothing, not
  // even as a wrong tap.
  if (currentIndex < 0 || !enabledGame) return;
  SequenceMember& member = sequence[size_t(currentIndex)];
  member.clicked = true;
  if (currentIndex != previousIndex + 1) correct = false;
  ++count;
  // With resetOn 3, pressing members 0, 2, 1 turns correct false at the second press but still
  // fires that member's events; the third press resets and fires no onClick. With resetOn 0 the
  // first wrong press resets.
  if (count >= resetOn && !correct) {
    Reset();
    return;
  }
  previousIndex = currentIndex;
  member.onClick.Invoke();
  StartRoutine(member.onClickDelayed.InvokeDelayed(nullptr));
  if (count == int32_t(sequence.size()) && correct) FinishSolved();
}

void KvTapSequenceExtended::EnableGame() {
  enabledGame = true;
  for (SequenceMember& m : sequence) m.clicked = false;
  Clear();
}

void KvTapSequenceExtended::Clear() {
  count = 0;
  currentIndex = previousIndex = -1;
  correct = true;
}

void KvTapSequenceExtended::Reset() {
  LockInputFor(kResetLock);
  // Every member gets its reset events, clicked or not.
  for (SequenceMember& m : sequence) {
    m.clicked = false;
    m.onReset.Invoke();
    StartRoutine(m.onResetDelayed.InvokeDelayed(nullptr));
  }
  KvEvent::InvokeAll(*this, onWrong);
  // Cleared last, so the listeners run at once above still see the failed attempt's count and
  // indexes.
  Clear();
}

ENGINE_REGISTER_TYPE(KvTapSequenceExtended::SequenceMember) {
  t.Field("obj", &KvTapSequenceExtended::SequenceMember::obj);
  t.Field("onClick", &KvTapSequenceExtended::SequenceMember::onClick);
  t.Field("onClickDelayed", &KvTapSequenceExtended::SequenceMember::onClickDelayed);
  t.Field("onReset", &KvTapSequenceExtended::SequenceMember::onReset);
  t.Field("onResetDelayed", &KvTapSequenceExtended::SequenceMember::onResetDelayed);
  t.Field("clicked", &KvTapSequenceExtended::SequenceMember::clicked);
}

ENGINE_REGISTER_TYPE(KvTapSequenceExtended) {
  t.Field("currentIndex", &KvTapSequenceExtended::currentIndex);
  t.Field("previousIndex", &KvTapSequenceExtended::previousIndex);
  t.Field("count", &KvTapSequenceExtended::count);
  t.Field("correct", &KvTapSequenceExtended::correct);
  t.Field("enabledGame", &KvTapSequenceExtended::enabledGame);
  t.Field("resetOn", &KvTapSequenceExtended::resetOn);
  t.Field("sequence", &KvTapSequenceExtended::sequence);
  t.Field("onWrong", &KvTapSequenceExtended::onWrong);
  t.Method("EnableGame", &KvTapSequenceExtended::EnableGame);
  t.Method("DisableGame", &KvTapSequenceExtended::DisableGame);
}
