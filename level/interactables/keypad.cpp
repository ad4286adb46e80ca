/*
 * Turns the code text into one symbol index per wheel, detects when every wheel matches, and
 * steers the hint to the first wheel that does not. Start fills slots from the direct children and
 * gives each wheel its index; a wheel that a tap makes correct then calls Check, which refreshes a
 * running hint and raises the completion event once no wheel is wrong. Wheels pair with code
 * characters by child order, so reordering the children changes what each wheel needs.
 */
#include "level/interactables/keypad.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/platform/culture.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "guidance/kv_tutorial_control.h"
#include "level/interactables/interactable_object_events.h"
#include "level/interactables/keypad_slot.h"
#include "shell/level_manager.h"
#include "shell/single_level.h"

using Interfaces::Interactable::KeypadSlot;

// True implies that KvTutorialControl::instance is set; OnEnable and ShowHint rely on this to use
// it without a null test.
bool Keypad::OnTutorialLevel() {
  const KvTutorialControl* tutorial = KvTutorialControl::instance.get();
  if (!tutorial || !tutorial->IsTutorialActiveOnLevel()) return false;
  const LevelManager* loader = LevelManager::instance.get();
  return loader && loader->singleLevel && loader->singleLevel->levelName == kTutorialLevel;
}

void Keypad::Start() {
  slots.clear();
  for (engine::SceneObject* child : transform().children())
    if (KeypadSlot* slot = child->GetComponent<KeypadSlot>()) slots.emplace_back(slot);
  if (code.size() < slots.size())
    engine::Debug::LogError("Keypad " + gameObject().name() + ": the code \"" + code + "\" is shorter than its " +
                            std::to_string(slots.size()) + " wheels");
  for (size_t i = 0; i < slots.size(); ++i) {
    // -1 marks a wheel without a usable character: taps count from 0 upward and never reach it, so
    // such a keypad cannot be solved by tapping. Code "07" gives 0 and 7, so the first wheel is
    // correct before any tap.
    const int index = GetIntFromString(int(i));
    if (index < 0 && i < code.size())
      engine::Debug::LogError("Keypad " + gameObject().name() + ": the code character '" + std::string(1, code[i]) +
                              "' of wheel " + std::to_string(i) + " is neither a digit nor a letter");
    slots[i]->correctIndex = index;
    slots[i]->CheckIfCorrect();
  }
}

void Keypad::OnEnable() {
  if (!OnTutorialLevel()) return;
  KvTutorialControl::instance->KeyPadTutorialEnable();
}

int Keypad::GetIntFromString(int index) const {
  if (index < 0 || size_t(index) >= code.size()) return -1;
  // std::toupper is undefined for negative values other than EOF, hence the unsigned byte. 'b' and
  // 'B' both give 1, as does the digit '1'.
  const unsigned char c = static_cast<unsigned char>(code[size_t(index)]);
  if (c >= '0' && c <= '9') return c - '0';
  const int upper = std::toupper(c);
  if (upper >= 'A' && upper <= 'Z') return upper - 'A';
  return -1;
}

int Keypad::getFirstWrong() const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i] && !slots[i]->getCorrect()) return int(i);
  return -1;
}

void Keypad::Check() {
  // Comes before the early return below so that a running hint can move on while other wheels are
  // still wrong.
  if (hintActive) ShowHint();
  for (const auto& slot : slots)
    if (slot && !slot->getCorrect()) return;
  engine::Debug::Log(kCodeCorrect);
  for (const auto& slot : slots)
    if (slot) slot->isActive = false;
  CompleteKeypad();
}

void Keypad::CompleteKeypad() {
  if (OnTutorialLevel())
    if (HintHandController* hand = HintHandController::instance.get()) {
      hand->StopHint();
      hand->StopAllRoutines();
    }
  if (auto* bus = Interfaces::Interactable::InteractableObjectEvents::instance.get()) bus->completeKeypad.Invoke(this);
}

void Keypad::ShowHint() {
  if (const HintManager* hints = HintManager::instance.get(); hints && !hints->hintEnabled) return;
  const int first = getFirstWrong();
  // When no wheel is wrong, first is -1 and equals no index, so every wheel stops taking taps.
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i]) slots[i]->isActive = int(i) == first;
  HintHandController* hand = HintHandController::instance.get();
  if (first < 0) {
    engine::Debug::Log(kHintDone);
    if (hand) hand->StopAllRoutines();
    hintActive = false;
    return;
  }
  hintActive = true;
  KeypadSlot* slot = slots[size_t(first)].get();
  engine::Debug::Log("Show pointer on slot = " + slot->gameObject().name());
  if (OnTutorialLevel()) {
    KvTutorialControl* tutorial = KvTutorialControl::instance.get();
    const float now = engine::Time::time();
    if (tutorial_t4_01_check) {
      tutorial_t4_01_check = false;
      tutorial->HitHintButtonWithDelay(0.5f);
      return;
    }
    // Tested ahead of the throttle, so a recently shown hand does not delay this step. Storing now
    // - 1 holds the hand back for 0.5 s: at time 10 it stores 9, and 9 < t - 1.5 holds once t
    // passes 10.5.
    if (tutorial_t4_01_02_check && engine::Culture::EqualsIgnoreCase(slot->gameObject().name(), "KeypadSlot (2)")) {
      tutorial->HideHintHand();
      tutorial->HitHintButtonWithDelay(0.5f);
      tutorial_t4_01_02_check = false;
      lastShowTime = now - 1;
      return;
    }
    if (!(lastShowTime < now - 1.5f)) return;  // the hand at most once every 2 s
    // A hand shown at 10 stores 10.5, so the next one needs a time past 12.
    lastShowTime = now + 0.5f;
  }
  if (!hand) return;
  hand->StopAllRoutines();
  const engine::Transform& wheel = slot->transform();
  hand->HandCollectedAnimation(wheel.childCount() > 0 ? wheel.GetChild(0)->position() : wheel.position());
}

ENGINE_REGISTER_TYPE(Keypad) {
  t.Field("code", &Keypad::code);
  t.Field("hintActive", &Keypad::hintActive);
  t.Field("slots", &Keypad::slots);
  t.Field("tutorial_t4_01_check", &Keypad::tutorial_t4_01_check);
  t.Field("tutorial_t4_01_02_check", &Keypad::tutorial_t4_01_02_check);
  t.Field("lastShowTime", &Keypad::lastShowTime);
  t.Method("GetIntFromString", &Keypad::GetIntFromString);
  t.Method("getFirstWrong", &Keypad::getFirstWrong);
  t.Method("Check", &Keypad::Check);
  t.Method("CompleteKeypad", &Keypad::CompleteKeypad);
  t.Method("ShowHint", &Keypad::ShowHint);
}
