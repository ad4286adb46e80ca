#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Number wheels that never finish by themselves. Each wheel has an increase and a decrease button
// (colliders) and shows its value through its own digit picture set (DigitPictureSet), whose
// number of children is its number of values; values wrap around. After every turn the wheels'
// text (every value in decimal, joined in wheel order: 3, 7, 12 read "3712") is compared with the
// texts of `combination`: the record the wheels showed (at most one) announces its exit id, then
// the first record whose text equals the wheels' announces its entry id, both in the same press
// and in that order. The level's reactions and tasks decide what a combination opens.
//
// A press takes the global input lock for its handling and gives it back before it returns (also
// for a press that hits nothing). The start values are not tested: the first exit or entry comes
// with the first turn.
class KvEndlessNumberCombination : public MiniGameInputController {
  ENGINE_TYPE(KvEndlessNumberCombination, MiniGameInputController)

 public:
  // One wheel.
  struct Number {
    ENGINE_RECORD(Number)

    engine::Ref<engine::Collider2D> increase;
    engine::Ref<engine::Collider2D> decrease;
    engine::Ref<engine::SceneObject> numberObject;     // the wheel's picture
    engine::Ref<engine::SceneObject> numberContainer;  // its picture set
    int currentNumber = 0;  // its authored value is the start value
  };

  // A combination the wheels can show.
  struct NumberCombination {
    ENGINE_RECORD(NumberCombination)

    std::string combination;        // the wheels' text that shows it
    std::string onCombination;      // announced when the wheels come to show it
    std::string onCombinationExit;  // announced when they leave it
    bool isCorrect = false;         // the wheels show it now
  };

  bool canPlay = true;
  std::vector<Number> number;  // in reading order
  std::vector<NumberCombination> combination;
  KvEventSystem onClick;  // every press of a wheel button

  // ---- run time ----
  bool canClick = true;  // false while a press is handled

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The first wheel (in order) whose increase or decrease is `collider`, the increase tested
  // first; -1 when none.
  int GetNumberId(const engine::Collider2D* collider) const;
  // Turns wheel `id` up when `collider` is its increase, else down.
  void ChangeNumber(int id, const engine::Collider2D* collider);
  void CheckCombination();
  // The press's gate and the global input lock together.
  void EnableInputs(bool enable);
  // The wheels' text.
  std::string WheelsText() const;
};
