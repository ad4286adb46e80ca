#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A code entered on a four-way pad (directions: left 0, right 1, up 2, down 3). The code has
// display slots (`codeObjects`), each a row of four markers where child d marks direction d (a
// digit display, DigitDisplay). Every slot takes two presses of two different directions, each
// lighting its marker in the current slot; the same direction twice in a slot is ignored. After
// the second press of the last slot the lit markers are judged against `correctActiveOnes` (two
// per slot): right fires `completed` and finishes the minigame through the marker on this object;
// wrong fires `wrongCode`, clears every slot at once and reopens the pad at the first slot after
// `wrongCodeAnimationDuration`. Presses while that reset is pending are ignored.
//
// Every accepted press pauses input for `joypadAnimationDuration`.
class KvJoystickCode : public MiniGameInputController {
  ENGINE_TYPE(KvJoystickCode, MiniGameInputController)

 public:
  engine::Ref<engine::SceneObject> leftButton;
  engine::Ref<engine::SceneObject> rightButton;
  engine::Ref<engine::SceneObject> upButton;
  engine::Ref<engine::SceneObject> downButton;
  std::vector<engine::Ref<engine::SceneObject>> codeObjects;        // the slots, in entry order
  std::vector<engine::Ref<engine::SceneObject>> correctActiveOnes;  // the markers the code lights
  KvEventSystem completed;
  KvEventSystem upClicked;
  KvEventSystem downClicked;
  KvEventSystem leftClicked;
  KvEventSystem rightClicked;
  KvEventSystem wrongCode;
  float joypadAnimationDuration = 0;
  float wrongCodeAnimationDuration = 0;

  // ---- run time ----
  engine::Ref<engine::SceneObject> lastClicked;  // the previous press's button in this slot
  int activeCodeObject = 0;                      // the current slot
  int clickAmount = 0;                           // presses made in the current slot
  bool canClick = true;
  bool isWon = false;

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Lights marker `side` of the current slot and moves on; judges the code after the last slot.
  void CodeChange(int side);
  void CheckIfWin();
  void IsWon();
  // The input pause after an accepted press.
  engine::Routine WaitTime(float waitSeconds);
  // The wrong-code reset.
  engine::Routine DisableAllCodes();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }
  // A pause cut short reopens the pad; a reset cut short lands at its end (the slots are
  // already clear).
  void ClearBusyLatches() override;

 private:
  // The direction of a pad button, -1 for anything else.
  int Direction(const engine::SceneObject* hit) const;
  bool resetting_ = false;
};
