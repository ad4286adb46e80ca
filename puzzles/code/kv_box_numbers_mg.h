#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A code lock of a digit strip and a stack. The strip (`horizontalNumber`, N digit displays)
// shifts its digits up or down by the increase and decrease amounts (refused when the first
// display would pass N - 1 or the last would go below 0); the drop button drops the digit that
// strip display `horizontalIdToMoveToVertical` shows into the stack (`verticalNumber`, cell 0 at
// the bottom), where it falls cell by cell, `stepDuration` in each, to the lowest free cell. A
// full stack is compared with `combination` written in as many digits as the stack has cells
// (DigitDisplay::DigitOf with a width: 42 in four cells needs the drops 0, 0, 4, 2): right fires
// `onFinish` and finishes the minigame through the marker on this object; wrong fires `onWrong`
// and refuses drops until the reset button restores the start digits of strip and stack.
//
// Every display follows the digit-display convention (DigitDisplay). A press takes the global
// input lock (also one that hits nothing, which gives it back at once); a drop holds it while
// the digit falls.
class KvBoxNumbersMg : public MiniGameInputController {
  ENGINE_TYPE(KvBoxNumbersMg, MiniGameInputController)

 public:
  static constexpr float kDefaultStep = 0.3f;

  // One display of the strip or the stack.
  struct Number {
    ENGINE_RECORD(Number)

    engine::Ref<engine::SceneObject> numberContainer;  // the digit display
    int currentNumber = 0;  // the digit shown; -1 blank
    int startNumber = 0;    // the digit shown at start

    // Store and show `number`.
    void SetNumber(int number);
    // Show (and store) the start digit again.
    void ResetNumber();
    // Add `number` to the digit and show the sum (a sum without a child shows nothing).
    void Add(int number);
  };

  bool canPlay = true;
  std::vector<Number> horizontalNumber;  // the strip, first to last; its length is the digit range
  std::vector<Number> verticalNumber;    // the stack, cell 0 at the bottom
  int horizontalIdToMoveToVertical = 0;  // the strip display whose digit drops
  float stepDuration = kDefaultStep;
  int combination = 0;
  int increaseAmount = 0;
  int decreaseAmount = 0;
  engine::Ref<engine::SceneObject> increaseNumbers;
  engine::Ref<engine::SceneObject> decreaseNumbers;
  engine::Ref<engine::SceneObject> setVerticalNumber;
  engine::Ref<engine::SceneObject> reset;
  KvEventSystem onClick;           // every press on one of the four buttons
  KvEventSystem onMoveVertical;    // every press of the drop button, also a refused one
  KvEventSystem onMoveHorizontal;  // every press of increase or decrease, also a refused one
  KvEventSystem onFinish;
  KvEventSystem onWrong;

  // ---- run time ----
  int currentVerticalNumber = 0;  // filled cells: the index of the lowest free cell
  bool canClick = false;          // true once set up; false while a press is handled or a digit falls

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void IncreaseNumbers();
  void DecreaseNumbers();
  void ResetNumbers();
  void WinCheck();
  engine::Routine MoveToVertical();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // A drop cut short (its zone closed) is undone: the falling digit is gone, the stack keeps its
  // count, and presses are taken again.
  void ClearBusyLatches() override;

 private:
  // The digit the drop takes; outside 0 .. N - 1 when the marked display is blank or missing.
  int DropDigit() const;
  bool solved_ = false;
  bool dropping_ = false;
};
