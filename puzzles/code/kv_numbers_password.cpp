/*
 * Runs a keypad lock that accepts one or more codes. Presses fill the digit places from left to
 * right; WinCheck runs when the last place is filled (fillAllNumbers) or when the confirm button
 * is pressed. An accepted code leaves the list, and the minigame finishes once the list is empty.
 * Right or wrong, the entry is then cleared by the Restart routine. A press takes both canClick
 * and the input lock, and each path out of it has to give them back.
 */
#include "puzzles/code/kv_numbers_password.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "puzzles/code/digit_display.h"

void KvNumbersPassword::Start() {
  // The main combination joins the list as entry 0, so WinCheck treats it like the additional
  // ones. A code listed twice has to be entered twice.
  additionalCombinations.insert(additionalCombinations.begin(), combination);
  for (size_t i = 0; i < numbers.size(); ++i) {
    Numbers& n = numbers[i];
    n.currentNumber = DigitDisplay::Shown(n.numberContainer.get());
    // Remembers the digit the scene shows, which is what clearing and restarting return to.
    n.startNumberId = n.currentNumber;
    n.correctNumber = DigitDisplay::DigitOf(combination, int(i));
  }
}

// A skip changes nothing here.
void KvNumbersPassword::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// A list without events of its own borrows the fallback, so confirm and clear still fire onClick
// when nothing is wired to them.
void KvNumbersPassword::FireOr(const KvEventSystem& list, const KvEventSystem& fallback) {
  (list.events.empty() ? fallback : list).InvokeEvents();
}

void KvNumbersPassword::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canClick || !hitObject) return;
  const engine::SceneObject* hit = hitObject.gameObject.get();
  // Taken before the press is sorted out. WinCheck and ClearAll release it for the branches that
  // return after calling them.
  canClick = false;
  LockInput();
  if (!fillAllNumbers) {
    if (confirmInput && hit == confirmInput.get()) {
      FireOr(onConfirm, onClick);
      WinCheck();
      return;
    }
    if (clearInput && hit == clearInput.get()) {
      FireOr(onClear, onClick);
      ClearAll();
      return;
    }
    // All places are filled and only confirm or clear can go on, so a further digit is dropped
    // without a click event.
    if (numberDisplayPosition >= int(numbers.size())) {
      canClick = true;
      UnlockInput();
      return;
    }
  }
  // The digit is the button's index in `button`: the object at index 7 types 7. Something else
  // gives -1 and falls through to the release below.
  const int digit = GetButtonId(hit);
  if (digit != -1) {
    onClick.InvokeEvents();
    SetNumber(numberDisplayPosition, digit);
    ++numberDisplayPosition;
    if (fillAllNumbers) {
      WinCheck();
      return;
    }
  }
  canClick = true;
  UnlockInput();
}

int KvNumbersPassword::GetButtonId(const engine::SceneObject* object) const {
  if (!object) return -1;
  for (size_t i = 0; i < button.size(); ++i)
    if (button[i].get() == object) return int(i);
  return -1;
}

// A position outside the row is ignored, which covers a digit typed with no place left.
void KvNumbersPassword::SetNumber(int position, int number) {
  if (position < 0 || position >= int(numbers.size())) return;
  Numbers& n = numbers[size_t(position)];
  n.currentNumber = number;
  DigitDisplay::Show(n.numberContainer.get(), number);
}

void KvNumbersPassword::ShowStartDigits() {
  for (size_t i = 0; i < numbers.size(); ++i) SetNumber(int(i), numbers[i].startNumberId);
}

void KvNumbersPassword::ClearAll() {
  ShowStartDigits();
  numberDisplayPosition = 0;
  canClick = true;
  UnlockInput();
}

// Gives kNoDigit for an entry that is not in the list, so callers need no range check.
int KvNumbersPassword::GetCorrectNumber(int additionalId, int numberId) const {
  if (additionalId < 0 || additionalId >= int(additionalCombinations.size())) return DigitDisplay::kNoDigit;
  return DigitDisplay::DigitOf(additionalCombinations[size_t(additionalId)], numberId);
}

// Places not typed yet take part with their start digit. With start digits 0, 0, 0, typing 1 and 2
// is compared as 1, 2, 0.
bool KvNumbersPassword::Matches(int entry) const {
  for (size_t n = 0; n < numbers.size(); ++n)
    if (numbers[n].currentNumber != GetCorrectNumber(entry, int(n))) return false;
  return true;
}

void KvNumbersPassword::WinCheck() {
  // In the automatic mode a half-filled row is not judged: with four places the first three digits
  // only release the press.
  if (fillAllNumbers && numberDisplayPosition < int(numbers.size())) {
    UnlockInput();
    canClick = true;
    return;
  }
  if (!additionalCombinations.empty()) {
    int match = -1;
    for (int i = 0; i < int(additionalCombinations.size()) && match < 0; ++i)
      if (Matches(i)) match = i;
    if (match < 0) {
      // A wrong code returns with the press still held; Restart releases the input and EndRestart
      // sets canClick.
      StartRoutine(RestartNumbers());
      return;
    }
    const auto it = std::find(additionalCombinations.begin(), additionalCombinations.end(),
                              additionalCombinations[size_t(match)]);
    // Erases a single entry, so an equal one further on stays to be entered.
    additionalCombinations.erase(it);
    StartRoutine(CorrectRestartNumbers());
  }
  UnlockInput();
  // Fires for each accepted code, not just the last one; the block below is what ends the game.
  onFinish.InvokeEvents();
  if (additionalCombinations.empty()) {
    canPlay = false;
    if (ClaimFinish()) SetEndFinishOwnMarker();
  }
}

engine::Routine KvNumbersPassword::RestartNumbers() {
  engine::Routine restart = Restart(false);
  co_await restart;
}

engine::Routine KvNumbersPassword::CorrectRestartNumbers() {
  engine::Routine restart = Restart(true);
  co_await restart;
}

engine::Routine KvNumbersPassword::Restart(bool accepted) {
  restarting_ = true;
  // Input is free again for the rest of the scene during the delay, while canClick, still false,
  // keeps this lock from taking presses.
  UnlockInput();
  // Only places that were typed fire their event: two digits in a row of four reach places 0 and
  // 1. The second bound guards against a position beyond the row.
  for (int i = 0; i < numberDisplayPosition && i < int(numbers.size()); ++i)
    (accepted ? numbers[size_t(i)].onCorrect : numbers[size_t(i)].onReset).InvokeEvents();
  if (!accepted) onRestart.InvokeEvents();
  // A delay of 0 skips the wait, and the row is reset straight after the events.
  if (restartDelay > 0) co_await engine::WaitForSeconds(restartDelay);
  EndRestart();
}

// Shared by the normal end of Restart and by ClearBusyLatches, so an interrupted restart leaves
// the same state as a finished one.
void KvNumbersPassword::EndRestart() {
  restarting_ = false;
  numberDisplayPosition = 0;
  ShowStartDigits();
  canClick = true;
}

void KvNumbersPassword::ClearBusyLatches() {
  // If the routine is cut off during its delay, nothing else would set canClick again and the lock
  // would stay deaf.
  if (restarting_) EndRestart();
}

// Start overwrites correctNumber, currentNumber and startNumberId, so stored values for them do
// not last.
ENGINE_REGISTER_TYPE(KvNumbersPassword::Numbers) {
  using N = KvNumbersPassword::Numbers;
  t.Field("numberContainer", &N::numberContainer);
  t.Field("onReset", &N::onReset);
  t.Field("onCorrect", &N::onCorrect);
  t.Field("correctNumber", &N::correctNumber);
  t.Field("currentNumber", &N::currentNumber);
  t.Field("startNumberId", &N::startNumberId);
}

ENGINE_REGISTER_TYPE(KvNumbersPassword) {
  t.Field("canPlay", &KvNumbersPassword::canPlay);
  t.Field("fillAllNumbers", &KvNumbersPassword::fillAllNumbers);
  t.Field("confirmInput", &KvNumbersPassword::confirmInput);
  t.Field("clearInput", &KvNumbersPassword::clearInput);
  t.Field("button", &KvNumbersPassword::button);
  t.Field("numbers", &KvNumbersPassword::numbers);
  t.Field("combination", &KvNumbersPassword::combination);
  t.Field("additionalCombinations", &KvNumbersPassword::additionalCombinations);
  t.Field("restartDelay", &KvNumbersPassword::restartDelay);
  t.Field("onClick", &KvNumbersPassword::onClick);
  t.Field("onRestart", &KvNumbersPassword::onRestart);
  t.Field("onFinish", &KvNumbersPassword::onFinish);
  t.Field("onClear", &KvNumbersPassword::onClear);
  t.Field("onConfirm", &KvNumbersPassword::onConfirm);
  t.Field("canClick", &KvNumbersPassword::canClick);
  t.Field("numberDisplayPosition", &KvNumbersPassword::numberDisplayPosition);
  // Registered as a property beside the field `canPlay`, which gives wiring a setter to call by
  // name.
  t.Property("CanPlay", &KvNumbersPassword::CanPlay, &KvNumbersPassword::SetCanPlay);
}
