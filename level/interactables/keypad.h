#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/interactables/interactable_object.h"

namespace Interfaces::Interactable {
class KeypadSlot;
}

// The built-in code lock of the rooms: its direct children are wheels (KeypadSlot); when every
// wheel shows the symbol of `code`, the keypad raises the complete-keypad event. The keypad hint
// points at the first wrong wheel and lets only that wheel be tapped.
class Keypad : public Interfaces::Interactable::InteractableObject {
  ENGINE_TYPE(Keypad, Interfaces::Interactable::InteractableObject)

 public:
  // The tutorial level on which the keypad drives tutorial steps.
  static constexpr const char* kTutorialLevel = "Office_T04_01";
  static constexpr const char* kCodeCorrect = "<color=green>Code is correct</color>";
  static constexpr const char* kHintDone = "<color=blue>Keypad hint done!</color>";

  // One character per wheel: a digit 0..9 is that symbol index, a letter A..Z (either case) 0..25.
  std::string code;
  bool hintActive = false;
  std::vector<engine::Ref<Interfaces::Interactable::KeypadSlot>> slots;
  // One-time steps of the keypad hint on the tutorial level.
  bool tutorial_t4_01_check = true;
  bool tutorial_t4_01_02_check = true;
  // Game time; throttles the keypad hint on the tutorial level.
  float lastShowTime = 0;

  void Start() override;
  void OnEnable() override;

  // The symbol index of the code's character at `index`; -1 when there is none or it is neither
  // a digit nor a letter.
  int GetIntFromString(int index) const;
  // The index of the first wheel that is not correct, or -1.
  int getFirstWrong() const;
  // Called by a wheel that has just become correct: completes the keypad when every wheel is.
  void Check();
  void CompleteKeypad();
  // Points at the first wrong wheel; only that wheel takes taps.
  virtual void ShowHint();

 private:
  // The tutorial is active and the loaded level is the keypad's tutorial level.
  static bool OnTutorialLevel();
};
