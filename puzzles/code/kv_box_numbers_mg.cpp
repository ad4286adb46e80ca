/*
 * Runs a lock in which a shifting row of digits feeds a column that is filled from the bottom.
 * Pressed closes canClick and takes the input lock, then picks the action by the object hit;
 * whichever path follows has to give the lock back, and canClick too unless the puzzle is solved.
 * Shifts and resets finish within the call, while MoveToVertical spreads a drop over several waits
 * and ends in WinCheck. currentVerticalNumber separates settled cells from free ones, and the
 * drop, the check, the reset and the cleanup in ClearBusyLatches rely on it.
 */
#include "puzzles/code/kv_box_numbers_mg.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "puzzles/code/digit_display.h"

void KvBoxNumbersMg::Number::SetNumber(int number) {
  currentNumber = number;
  DigitDisplay::Show(numberContainer.get(), number);
}

void KvBoxNumbersMg::Number::ResetNumber() { SetNumber(startNumber); }

// Works from the stored number, not from what is visible: 9 + 1 stores 10, which a ten-digit
// display cannot show, and a later shift by -1 brings the 9 back.
void KvBoxNumbersMg::Number::Add(int number) { SetNumber(currentNumber + number); }

void KvBoxNumbersMg::Start() {
  for (std::vector<Number>* row : {&horizontalNumber, &verticalNumber})
    for (Number& n : *row) {
      // The start digits come from the displays themselves, replacing whatever the two fields held
      // before. A cell that starts blank is therefore blanked again by a reset.
      n.currentNumber = DigitDisplay::Shown(n.numberContainer.get());
      n.startNumber = n.currentNumber;
    }
  canClick = true;
}

// A skip changes nothing here.
void KvBoxNumbersMg::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvBoxNumbersMg::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canClick || !canPlay) return;
  canClick = false;
  LockInput();
  const engine::SceneObject* hit = hitObject ? hitObject.gameObject.get() : nullptr;
  // The test for a hit keeps a press on nothing from matching a button reference that is unset, as
  // both would be null.
  auto is = [hit](const engine::Ref<engine::SceneObject>& button) { return hit && button.get() == hit; };
  if (is(setVerticalNumber)) {
    onClick.InvokeEvents();
    onMoveVertical.InvokeEvents();
    StartRoutine(MoveToVertical());
  } else if (is(reset)) {
    onClick.InvokeEvents();
    ResetNumbers();
  } else if (is(increaseNumbers)) {
    onClick.InvokeEvents();
    onMoveHorizontal.InvokeEvents();
    IncreaseNumbers();
  } else if (is(decreaseNumbers)) {
    onClick.InvokeEvents();
    onMoveHorizontal.InvokeEvents();
    DecreaseNumbers();
  } else {
    canClick = true;
    UnlockInput();
  }
}

void KvBoxNumbersMg::IncreaseNumbers() {
  const int range = int(horizontalNumber.size());
  // Checking the first display is enough to decide for the whole strip, which moves together. With
  // ten displays and an amount of 1, a first digit of 8 may become 9, but 9 + 1 is not below 10
  // and is refused, leaving the strip as it was.
  if (!horizontalNumber.empty() && horizontalNumber.front().currentNumber + increaseAmount < range)
    for (Number& n : horizontalNumber) n.Add(increaseAmount);
  canClick = true;
  UnlockInput();
}

void KvBoxNumbersMg::DecreaseNumbers() {
  // The last display decides here: at 1 it may still drop to 0, and at 0 the next step is refused.
  if (!horizontalNumber.empty() && horizontalNumber.back().currentNumber - decreaseAmount >= 0)
    for (Number& n : horizontalNumber) n.Add(-decreaseAmount);
  canClick = true;
  UnlockInput();
}

int KvBoxNumbersMg::DropDigit() const {
  const int id = horizontalIdToMoveToVertical;
  return id >= 0 && id < int(horizontalNumber.size()) ? horizontalNumber[size_t(id)].currentNumber : DigitDisplay::kBlank;
}

engine::Routine KvBoxNumbersMg::MoveToVertical() {
  const int cells = int(verticalNumber.size());
  const int digit = DropDigit();
  // A strip of ten raised nine times holds 13 in display 4, which is refused here just like a
  // blank or a bad index.
  if (currentVerticalNumber >= cells || digit < 0 || digit >= int(horizontalNumber.size())) {
    canClick = true;
    UnlockInput();
    co_return;
  }
  dropping_ = true;
  // With four cells and one already settled, the digit shows in cells 3, 2 and 1, with one wait in
  // each. Only cells above the current one are blanked, so settled digits stay untouched.
  for (int i = cells - 1; i >= currentVerticalNumber; --i) {
    if (i + 1 < cells) verticalNumber[size_t(i + 1)].SetNumber(DigitDisplay::kBlank);
    verticalNumber[size_t(i)].SetNumber(digit);
    if (stepDuration > 0) co_await engine::WaitForSeconds(stepDuration);
  }
  // The digit counts as settled only after its last wait. Nothing suspends between clearing the
  // flag and raising the count, so an interruption cannot separate the two.
  dropping_ = false;
  ++currentVerticalNumber;
  WinCheck();
}

void KvBoxNumbersMg::WinCheck() {
  UnlockInput();
  const int cells = int(verticalNumber.size());
  if (currentVerticalNumber < cells) {
    canClick = true;
    return;
  }
  for (int i = 0; i < cells; ++i) {
    // Cell 0 is compared with the leading digit: for 42 in two cells, a stack of 4, 4 passes cell
    // 0 and fails at cell 1. The count stays at the full height, which is what makes
    // MoveToVertical refuse further drops.
    if (verticalNumber[size_t(i)].currentNumber == DigitDisplay::DigitOf(combination, i, cells)) continue;
    onWrong.InvokeEvents();
    canClick = true;
    return;
  }
  solved_ = true;
  FinishSolved(&onFinish);
}

void KvBoxNumbersMg::ResetNumbers() {
  for (std::vector<Number>* row : {&horizontalNumber, &verticalNumber})
    for (Number& n : *row) n.ResetNumber();
  // Has to go back to 0 together with the cells, or the next drop would stop above the bottom or
  // be refused.
  currentVerticalNumber = 0;
  canClick = true;
  UnlockInput();
}

void KvBoxNumbersMg::ClearBusyLatches() {
  // Everything from the first free cell up belongs to the unfinished drop: with one settled cell,
  // 4, 4, blank becomes 4, blank, blank. The max keeps a negative count from becoming a huge
  // index.
  if (dropping_)
    for (size_t i = size_t(std::max(currentVerticalNumber, 0)); i < verticalNumber.size(); ++i)
      verticalNumber[i].SetNumber(DigitDisplay::kBlank);
  dropping_ = false;
  if (!solved_) canClick = true;
}

ENGINE_REGISTER_TYPE(KvBoxNumbersMg::Number) {
  using N = KvBoxNumbersMg::Number;
  t.Field("numberContainer", &N::numberContainer);
  t.Field("currentNumber", &N::currentNumber);
  t.Field("startNumber", &N::startNumber);
}

ENGINE_REGISTER_TYPE(KvBoxNumbersMg) {
  t.Field("canPlay", &KvBoxNumbersMg::canPlay);
  t.Field("horizontalNumber", &KvBoxNumbersMg::horizontalNumber);
  t.Field("verticalNumber", &KvBoxNumbersMg::verticalNumber);
  t.Field("horizontalIdToMoveToVertical", &KvBoxNumbersMg::horizontalIdToMoveToVertical);
  t.Field("stepDuration", &KvBoxNumbersMg::stepDuration);
  t.Field("combination", &KvBoxNumbersMg::combination);
  t.Field("increaseAmount", &KvBoxNumbersMg::increaseAmount);
  t.Field("decreaseAmount", &KvBoxNumbersMg::decreaseAmount);
  t.Field("increaseNumbers", &KvBoxNumbersMg::increaseNumbers);
  t.Field("decreaseNumbers", &KvBoxNumbersMg::decreaseNumbers);
  t.Field("setVerticalNumber", &KvBoxNumbersMg::setVerticalNumber);
  t.Field("reset", &KvBoxNumbersMg::reset);
  t.Field("onClick", &KvBoxNumbersMg::onClick);
  t.Field("onMoveVertical", &KvBoxNumbersMg::onMoveVertical);
  t.Field("onMoveHorizontal", &KvBoxNumbersMg::onMoveHorizontal);
  t.Field("onFinish", &KvBoxNumbersMg::onFinish);
  t.Field("onWrong", &KvBoxNumbersMg::onWrong);
  t.Field("currentVerticalNumber", &KvBoxNumbersMg::currentVerticalNumber);
  t.Field("canClick", &KvBoxNumbersMg::canClick);
  t.Property("CanPlay", &KvBoxNumbersMg::CanPlay, &KvBoxNumbersMg::SetCanPlay);
}
