#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A running light on a ring of ten lights, to be pressed while it stands on the stage's target.
// Three stages: targets 4, 2 and 9, light steps of 0.2, 0.1 and 0.05 s (laps of 2, 1 and 0.5 s).
// Before each stage the input is locked for `secondsSafe` (the authored pause before the first
// stage, `secondsWaitAfterHit` after a hit, none after a miss), then the target blinks green for
// 1.4 s. A hit goes on to the next stage, a miss replays the stage; the third hit solves it and
// the puzzle's own minigame marker is finished, once per play.
//
// A light is on while its object is active (only a lit light can be pressed). Steps and the blink
// are counted in frame time (StepTimer).
class KvDartsClick : public MiniGameInputController {
  ENGINE_TYPE(KvDartsClick, MiniGameInputController)

 public:
  static constexpr int kLightCount = 10;
  static constexpr int kStages = 3;
  static constexpr int kStageTarget[kStages] = {4, 2, 9};
  static constexpr float kStageStep[kStages] = {0.2f, 0.1f, 0.05f};
  static constexpr float kBlinkStep = 0.2f;
  static constexpr int kBlinkPhases = 7;  // on, off, on, off, on, off, on
  static constexpr const char* kClickedLog = "It's been clicked";
  static constexpr const char* kCorrectLog = "It's been clicked CORRECT";
  static constexpr const char* kIncorrectLog = "It's been clicked INCORRECT";

  std::vector<engine::Ref<engine::SceneObject>> lights = std::vector<engine::Ref<engine::SceneObject>>(kLightCount);
  KvEventSystem startEvents;
  KvEventSystem firstClick;
  KvEventSystem secondClick;
  KvEventSystem thirdClick;
  KvEventSystem incorrect;
  KvEventSystem completed;
  bool canPlay = false;
  float secondsWaitAfterHit = 0;
  float secondsSafe = 0;
  engine::Color green{0, 1, 0, 1};
  engine::Color basic{1, 1, 1, 1};

  // ---- run time ----
  engine::Ref<engine::SceneObject> currentCorrect;
  int round = 0;
  bool canGuess = true;
  engine::Ref<engine::SpriteRenderer> target1;
  engine::Ref<engine::SpriteRenderer> target2;
  engine::Ref<engine::SpriteRenderer> target3;

  void OnDisable() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Authored wiring: the game starts, or goes on at its current stage.
  void EnableGameplay();
  void StartGame();
  void StageStep();
  engine::Routine LeadIn(float pause, float step, engine::Ref<engine::SpriteRenderer> target);
  engine::Routine RunningLight(float step);
  void AllLightsOff();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }

 private:
  void SetLight(int index, bool on);
  engine::SceneObject* Light(int index) const;
  engine::Ref<engine::SpriteRenderer> StageRenderer(int stage) const;

  engine::RoutineHandle runningLight_;
};
