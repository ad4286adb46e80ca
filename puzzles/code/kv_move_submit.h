#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A one-answer selector: the left and right buttons step a marker (`moveObject`) along a row of
// local positions (`positions`, index 0 at the left end), each step gliding over `moveTime` with
// input locked; the submit button accepts the marker's position when it is
// `correctPositionIndex`: `correctSubmit` fires and the minigame finishes through the marker on
// this object. A wrong submission only fires `incorectSubmit`. `currentPosition` is the start
// position the marker is expected to show. A step of 0 s does not move the marker (its index
// still changes). `canPlay` starts false: scene wiring opens the selector (CanPlay).
class KvMoveSubmit : public MiniGameInputController {
  ENGINE_TYPE(KvMoveSubmit, MiniGameInputController)

 public:
  static constexpr std::string_view kNoFinishEvents = "<color=white>Nije bio moguc poziv Finish eventa.</color>";

  engine::Ref<engine::SceneObject> leftButton;
  engine::Ref<engine::SceneObject> rightButton;
  engine::Ref<engine::SceneObject> submitButton;
  engine::Ref<engine::SceneObject> moveObject;
  std::vector<engine::Vector3> positions;
  int correctPositionIndex = 0;
  int currentPosition = 0;
  float moveTime = 0;
  bool canPlay = false;
  KvEventSystem correctSubmit;
  KvEventSystem incorectSubmit;
  KvEventSystem leftButtonClick;   // every accepted press, also at the end of the row
  KvEventSystem rightButtonClick;  // likewise

  // ---- run time ----
  bool canClick = true;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void GameWon();
  // The marker glides from position `start` to position `end`, input locked.
  engine::Routine MoveObjectToPosition(int start, int end);

 protected:
  std::string_view NoFinishEventsLog() const override { return kNoFinishEvents; }
  // A step cut short lands on its position.
  void ClearBusyLatches() override;

 private:
  bool won_ = false;
  bool moving_ = false;
};
