/*
 * Runs a lock of wrapping digit wheels. Awake takes the number of values from the shared picture
 * set, and Start shows the authored values and may already win. After that a press finds its
 * wheel, changes the value and goes through CheckCombination, which redraws the wheel and its
 * mirror and then tests the whole lock. Both ways of opening end in Win, so the buttons are
 * switched off before the minigame finishes.
 */
#include "puzzles/code/kv_numbers_display.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/physics/collider_2d.h"
#include "puzzles/code/digit_picture_set.h"

namespace {

// An index outside the list gives null instead of reading past its end, so a list of per-wheel
// sets may be shorter than the row of wheels.
engine::SceneObject* NumbersDisplayEntry(const std::vector<engine::Ref<engine::SceneObject>>& list, int i) {
  return i >= 0 && i < int(list.size()) ? list[size_t(i)].get() : nullptr;
}

}  // namespace

void KvNumbersDisplay::Awake() {
  // The count comes from the shared set even when the wheels show custom sets, so numbersGraphics
  // has to be wired in both cases.
  maxNumber = DigitPictureSet::Count(numbersGraphics.get());
  if (!numbersGraphics)
    engine::Debug::LogError("KvNumbersDisplay " + gameObject().name() + ": numbersGraphics is missing; its wheels have no values");
}

void KvNumbersDisplay::Start() {
  // Pictures are set before the test, so a lock that opens at once still shows its digits.
  for (int i = 0; i < int(numberButton.size()); ++i) SetNumber(i);
  if (Solved()) Win();
}

// A skip changes nothing here.
void KvNumbersDisplay::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvNumbersDisplay::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canClick || !hitObject) return;
  const engine::SceneObject* hit = hitObject.gameObject.get();
  for (int i = 0; i < int(numberButton.size()); ++i) {
    const InputButtons& wheel = numberButton[size_t(i)];
    // A missing button is ruled out before the comparison. Increase is tested first, so an object
    // wired as both buttons of a wheel increases it.
    const bool up = wheel.increaseButton && wheel.increaseButton.get() == hit;
    if (!up && !(wheel.decreaseButton && wheel.decreaseButton.get() == hit)) continue;
    canClick = true;
    // Fires before the value changes, so listeners run while the wheel still holds its old value.
    onClick.InvokeEvents();
    up ? IncreaseNumber(i) : DecreaseNumber(i);
    // Stops at the first matching wheel: an object shared by two wheels turns only the earlier
    // one.
    return;
  }
}

void KvNumbersDisplay::IncreaseNumber(int index) {
  if (index < 0 || index >= int(numberButton.size())) return;
  int& value = numberButton[size_t(index)].value;
  // With ten values, 8 becomes 9 and 9 becomes 0, since 9 + 1 reaches maxNumber.
  value = value + 1 >= maxNumber ? 0 : value + 1;
  CheckCombination(index);
}

void KvNumbersDisplay::DecreaseNumber(int index) {
  if (index < 0 || index >= int(numberButton.size())) return;
  int& value = numberButton[size_t(index)].value;
  // With ten values, 0 becomes 9, the last picture.
  value = value - 1 < 0 ? maxNumber - 1 : value - 1;
  CheckCombination(index);
}

engine::SceneObject* KvNumbersDisplay::PictureSet(int ID) const {
  return useCustomNumbersGraphics ? NumbersDisplayEntry(customNumbersGraphics, ID) : numbersGraphics.get();
}

engine::SceneObject* KvNumbersDisplay::MiniPictureSet(int ID) const {
  return useCustomNumbersGraphicsMini ? NumbersDisplayEntry(customNumbersGraphicsMiniPanel, ID)
                                      : numbersGraphicsMiniPanel.get();
}

void KvNumbersDisplay::SetNumber(int ID) {
  if (ID < 0 || ID >= int(numberButton.size())) return;
  const InputButtons& wheel = numberButton[size_t(ID)];
  DigitPictureSet::Show(wheel.numberSpriteObject.get(), PictureSet(ID), wheel.value);
  engine::SceneObject* mini = numbersMiniPanel.get();
  if (!mini) return;
  // GetChild needs an existing index. The wheel itself is already redrawn here, so a short mini
  // panel costs only the mirror.
  if (ID >= mini->transform().childCount()) {
    engine::Debug::LogError("KvNumbersDisplay " + gameObject().name() + ": the mini panel has no mirror for wheel " +
                            std::to_string(ID));
    return;
  }
  DigitPictureSet::Show(&mini->transform().GetChild(ID)->gameObject(), MiniPictureSet(ID), wheel.value);
}

// A wheel without an entry in correctCombination counts as wrong, so three wheels with two entries
// do not open; surplus entries are ignored. With no wheels the result is true.
bool KvNumbersDisplay::Solved() const {
  for (size_t i = 0; i < numberButton.size(); ++i)
    if (i >= correctCombination.size() || numberButton[i].value != correctCombination[i]) return false;
  return true;
}

void KvNumbersDisplay::CheckCombination(int ID) {
  // Drawn before the test, so the completion events find the last digit already showing.
  SetNumber(ID);
  if (Solved()) {
    Win();
    return;
  }
  canClick = true;
}

void KvNumbersDisplay::DisableIncreaseAndDecrease() {
  for (const InputButtons& wheel : numberButton)
    for (const auto& b : {wheel.increaseButton, wheel.decreaseButton})
      if (b)
        if (engine::Collider2D* collider = b->GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
}

void KvNumbersDisplay::Win() {
  // Comes before finishing, so completedEvents run with the buttons already dead. The disabled
  // colliders are what stops later turns, as canClick stays true after a win.
  DisableIncreaseAndDecrease();
  FinishSolved(&completedEvents);
}

ENGINE_REGISTER_TYPE(KvNumbersDisplay::InputButtons) {
  using B = KvNumbersDisplay::InputButtons;
  t.Field("increaseButton", &B::increaseButton);
  t.Field("decreaseButton", &B::decreaseButton);
  t.Field("numberSpriteObject", &B::numberSpriteObject);
  t.Field("value", &B::value);
}

// These names are the keys that scene data uses for the fields, so renaming one breaks authored
// boards. A stored maxNumber has no effect, because Awake overwrites it.
ENGINE_REGISTER_TYPE(KvNumbersDisplay) {
  t.Field("useCustomNumbersGraphics", &KvNumbersDisplay::useCustomNumbersGraphics);
  t.Field("numbersGraphics", &KvNumbersDisplay::numbersGraphics);
  t.Field("customNumbersGraphics", &KvNumbersDisplay::customNumbersGraphics);
  t.Field("numberButton", &KvNumbersDisplay::numberButton);
  t.Field("correctCombination", &KvNumbersDisplay::correctCombination);
  t.Field("completedEvents", &KvNumbersDisplay::completedEvents);
  t.Field("onClick", &KvNumbersDisplay::onClick);
  t.Field("numbersMiniPanel", &KvNumbersDisplay::numbersMiniPanel);
  t.Field("useCustomNumbersGraphicsMini", &KvNumbersDisplay::useCustomNumbersGraphicsMini);
  t.Field("numbersGraphicsMiniPanel", &KvNumbersDisplay::numbersGraphicsMiniPanel);
  t.Field("customNumbersGraphicsMiniPanel", &KvNumbersDisplay::customNumbersGraphicsMiniPanel);
  t.Field("maxNumber", &KvNumbersDisplay::maxNumber);
  t.Field("canClick", &KvNumbersDisplay::canClick);
}
