#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/interactables/clickable_object.h"

namespace Interfaces::Interactable {

// One wheel of a keypad: a tap rolls it on to the next symbol of its strip. The symbols are the
// children of the wheel's first child; the wheel rolls one symbol at a time until the symbol on
// display is the one tapped to.
class KeypadSlot : public ClickableObject {
  ENGINE_TYPE(KeypadSlot, ClickableObject)

 public:
  // Speed of a rolling symbol, units per second of game time.
  static constexpr float kRollSpeed = 13;

  // The symbol index the code asks for (set by the keypad); -1 for none.
  int correctIndex = -1;
  bool correct = false;
  // Announced on every tap when set.
  std::string reactionId;
  // The symbol the wheel has been tapped to.
  int currentIndex = 0;
  // The symbol on display, or arriving, while the wheel rolls.
  int animatingIndex = 0;
  // Where an arriving symbol starts and where a shown symbol rests.
  engine::Ref<engine::SceneObject> startPos;
  engine::Ref<engine::SceneObject> endPos;
  bool moving = false;
  // Fired on every tap.
  KvEventSystem onClickEvent;
  std::vector<engine::Ref<engine::SceneObject>> elements;

  void Start() override;
  void Update() override;

  // The symbols are found; only the first is shown.
  void SetKeypadSlot();
  bool getCorrect() const { return correct; }
  void CheckIfCorrect();
  // The tap: the clickable's own click, then the roll.
  void InteractableClicked() override;
  void Click();
  void SetCorrectIndex(int index);
  // Starts rolling the next symbol in, or stops when the asked symbol is on display.
  void Move();
  // The symbol that slid out goes back under the strip, hidden; then the next roll.
  void CheckIfDone();

 private:
  engine::Vector3 StartPoint() const;
  engine::Vector3 EndPoint() const;
};

}  // namespace Interfaces::Interactable
