#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A combination lock of digit wheels in a zoom zone: each wheel has an increase and a decrease
// button, its value wraps around (9 + 1 is 0, 0 - 1 is 9 on a wheel of ten pictures), and the
// lock opens when every wheel shows its value of `correctCombination`. Wheels show their values
// through digit picture sets (DigitPictureSet): the shared `numbersGraphics`, whose number of
// children is the number of values of every wheel, or one set per wheel. An optional mini panel
// mirrors the wheels: its child i takes wheel i's picture from a set of its own.
//
// Every change is tested at once; there is no wrong answer and no input lock. Opening switches
// off the colliders of every wheel button, fires `completedEvents` and finishes the minigame
// through the marker on the lock's object (once per play). A start that already equals the
// combination opens the lock before its first frame.
class KvNumbersDisplay : public MiniGameInputController {
  ENGINE_TYPE(KvNumbersDisplay, MiniGameInputController)

 public:
  // One wheel.
  struct InputButtons {
    ENGINE_RECORD(InputButtons)

    engine::Ref<engine::SceneObject> increaseButton;  // with a collider; may be absent
    engine::Ref<engine::SceneObject> decreaseButton;  // with a collider; may be absent
    engine::Ref<engine::SceneObject> numberSpriteObject;  // the wheel's picture
    int value = 0;  // its authored value is the start value
  };

  bool useCustomNumbersGraphics = false;
  engine::Ref<engine::SceneObject> numbersGraphics;
  std::vector<engine::Ref<engine::SceneObject>> customNumbersGraphics;  // by wheel
  std::vector<InputButtons> numberButton;
  std::vector<int> correctCombination;  // by wheel
  KvEventSystem completedEvents;
  KvEventSystem onClick;  // every press of a wheel button
  engine::Ref<engine::SceneObject> numbersMiniPanel;  // optional: child i mirrors wheel i
  bool useCustomNumbersGraphicsMini = false;
  engine::Ref<engine::SceneObject> numbersGraphicsMiniPanel;
  std::vector<engine::Ref<engine::SceneObject>> customNumbersGraphicsMiniPanel;  // by wheel

  // ---- run time ----
  int maxNumber = 0;  // the number of values (children of numbersGraphics)
  bool canClick = true;

  void Awake() override;
  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void CheckCombination(int ID);
  void IncreaseNumber(int index);
  void DecreaseNumber(int index);
  // Wheel ID (and its mirror) shows its value.
  void SetNumber(int ID);
  void Win();
  void DisableIncreaseAndDecrease();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completedEvents; }

 private:
  bool Solved() const;
  engine::SceneObject* PictureSet(int ID) const;
  engine::SceneObject* MiniPictureSet(int ID) const;
};
