#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A ring of letter tokens around a turning disc that holds one token (a blank at the start).
// Two buttons turn the disc's pointer one ring position; the switcher exchanges the held token
// with the one pointed at. Solved when the ring's letters, read in ring order, spell
// `finalWord` (the blank reads "_"); the word is tested after exchanges only. Turns and
// exchanges take the global input lock.
class KvCircleSwitchPlace : public MiniGameInputController {
  ENGINE_TYPE(KvCircleSwitchPlace, MiniGameInputController)

 public:
  static constexpr const char* kBlank = "_";

  struct Circles {
    ENGINE_RECORD(Circles)

    engine::Ref<engine::SceneObject> circleTransform;
    std::string circleLetter;
  };

  bool canPlay = true;
  bool canClick = true;
  float moveTime = 0;
  std::string finalWord;
  engine::Ref<engine::SceneObject> mainParentObject;
  engine::Ref<engine::SceneObject> emptyCircleObject;
  engine::Ref<engine::SceneObject> middleCircle;  // its up axis is the pointer
  engine::Ref<engine::SceneObject> switcher;
  engine::Ref<engine::SceneObject> moveLeft;
  engine::Ref<engine::SceneObject> moveRight;
  Circles emptyCircle;
  std::vector<Circles> circles;  // in ring order
  Circles safeCircle;
  std::string solution;
  float rotAngle = 0;
  int positionCounter = 0;
  int emptyPositionNumber = 0;
  KvEventSystem completed;
  KvEventSystem rotateLeft;
  KvEventSystem rotateRight;
  KvEventSystem onSwap;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  float CalculateAngle() const;
  engine::Routine RotateInnerCircle(float angle);
  void SwitchWithHolder();
  engine::Routine MoveCircleFromHolder();
  void CheckIfWin();
  void GameWon();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }
  // A turn or exchange cut short: the board takes presses again (a solved one stays closed).
  void ClearBusyLatches() override {
    if (!finished()) canClick = true;
  }
};
