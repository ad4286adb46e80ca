/*
 * Turns number wheels by presses on their button colliders and announces when the wheels' joined
 * text leaves or reaches a listed combination. Pressed closes the input gate, finds the wheel,
 * fires onClick, turns the wheel and hands over to CheckCombination, which reopens the gate.
 * Between presses, isCorrect remembers which record was entered, so that its exit can be announced
 * on the next turn.
 */
#include "puzzles/code/kv_endless_number_combination.h"

#include "engine/core/registration.h"
#include "level/events/kv_event.h"
#include "puzzles/code/digit_picture_set.h"

// A skip changes nothing here.
void KvEndlessNumberCombination::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

void KvEndlessNumberCombination::EnableInputs(bool enable) {
  canClick = enable;
  enable ? UnlockInput() : LockInput();
}

void KvEndlessNumberCombination::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  // A refused press returns before the lock is touched, so it cannot release a lock it did not
  // take.
  if (!canClick || !canPlay) return;
  // Each path below must reopen the gate: CheckCombination does it after a turn, the last line for
  // a press that hits no wheel button.
  EnableInputs(false);
  if (hitObject) {
    const int id = GetNumberId(hitObject.collider.get());
    if (id >= 0) {
      onClick.InvokeEvents();
      ChangeNumber(id, hitObject.collider.get());
      CheckCombination();
      return;
    }
  }
  EnableInputs(true);
}

int KvEndlessNumberCombination::GetNumberId(const engine::Collider2D* collider) const {
  if (!collider) return -1;
  for (size_t i = 0; i < number.size(); ++i)
    if (number[i].increase.get() == collider || number[i].decrease.get() == collider) return int(i);
  return -1;
}

void KvEndlessNumberCombination::ChangeNumber(int id, const engine::Collider2D* collider) {
  if (id < 0 || id >= int(number.size())) return;
  Number& wheel = number[size_t(id)];
  const int values = DigitPictureSet::Count(wheel.numberContainer.get());
  // A collider other than the increase, null included, counts as down.
  wheel.currentNumber += collider && wheel.increase.get() == collider ? 1 : -1;
  // With 10 pictures, 0 turned down gives -1 and then 9, while 9 turned up gives 10 and then 0. A
  // single picture stays at 0 both ways.
  if (wheel.currentNumber < 0) wheel.currentNumber = values - 1;
  if (wheel.currentNumber >= values) wheel.currentNumber = 0;
  DigitPictureSet::Show(wheel.numberObject.get(), wheel.numberContainer.get(), wheel.currentNumber);
}

std::string KvEndlessNumberCombination::WheelsText() const {
  std::string text;
  // No separator is added, so wheels at 1 and 12 read "112", just as wheels at 11 and 2 do.
  for (const Number& wheel : number) text += std::to_string(wheel.currentNumber);
  return text;
}

void KvEndlessNumberCombination::CheckCombination() {
  const std::string text = WheelsText();
  // The exit does not depend on the new text: a turn that leaves the text unchanged announces exit
  // and then entry of the same record.
  for (NumberCombination& c : combination) {
    if (!c.isCorrect) continue;
    c.isCorrect = false;
    AnnounceReactions({c.onCombinationExit});
    break;
  }
  for (NumberCombination& c : combination) {
    if (c.combination != text) continue;
    AnnounceReactions({c.onCombination});
    c.isCorrect = true;
    // Stopping at the first match keeps at most one flag set, which the exit loop relies on when
    // it stops at the first flag.
    break;
  }
  // Reopened only after both announcements, so a press arriving during them is dropped.
  EnableInputs(true);
}

ENGINE_REGISTER_TYPE(KvEndlessNumberCombination::Number) {
  using N = KvEndlessNumberCombination::Number;
  t.Field("increase", &N::increase);
  t.Field("decrease", &N::decrease);
  t.Field("numberObject", &N::numberObject);
  t.Field("numberContainer", &N::numberContainer);
  t.Field("currentNumber", &N::currentNumber);
}

ENGINE_REGISTER_TYPE(KvEndlessNumberCombination::NumberCombination) {
  using C = KvEndlessNumberCombination::NumberCombination;
  t.Field("combination", &C::combination);
  t.Field("onCombination", &C::onCombination);
  t.Field("onCombinationExit", &C::onCombinationExit);
  t.Field("isCorrect", &C::isCorrect);
}

ENGINE_REGISTER_TYPE(KvEndlessNumberCombination) {
  t.Field("canPlay", &KvEndlessNumberCombination::canPlay);
  t.Field("number", &KvEndlessNumberCombination::number);
  t.Field("combination", &KvEndlessNumberCombination::combination);
  t.Field("onClick", &KvEndlessNumberCombination::onClick);
  t.Field("canClick", &KvEndlessNumberCombination::canClick);
  t.Property("CanPlay", &KvEndlessNumberCombination::CanPlay, &KvEndlessNumberCombination::SetCanPlay);
}
