#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Numbers picked in pairs that must each add up to `additionResultNumber`: picks one and two
// form the first pair, three and four the second, and so on, `pairsAmount` pairs in all. A picked
// number glows in its pair's colour (child k of its glow holder, the first child of the number's
// object, which carries a KvSpriteFader, for pair k) and cannot be picked again. Once the last
// pair is complete the sums are judged as floating-point numbers: every pair right fires
// `completed` and finishes the minigame through the marker on this object; otherwise, after
// `clickBlockDuration`, `incorrect` fires, the glows fade out and the picking starts over.
// Every press on a number pauses input for `clickBlockDuration`.
//
// `pairsAmount` 0 (or below) is an authoring error: the puzzle says so at set-up and takes no
// input.
class KvAdditionPairs : public MiniGameInputController {
  ENGINE_TYPE(KvAdditionPairs, MiniGameInputController)

 public:
  struct NumberButtons {
    ENGINE_RECORD(NumberButtons)

    engine::Ref<engine::SceneObject> button;
    float number = 0;
    bool isSelected = false;  // picked in the current attempt
  };

  bool canPlay = true;
  int additionResultNumber = 0;
  int pairsAmount = 0;
  std::vector<NumberButtons> numberButtons;
  KvEventSystem onClick;  // every press on a number, also one already picked
  KvEventSystem incorrect;
  KvEventSystem completed;
  float clickBlockDuration = 0;
  float incorrectBlockDuration = 0;

  // ---- run time ----
  bool canClick = true;  // false while a press is handled and from a wrong set until its reset
  std::vector<float> results;  // the running sum of each pair
  int currentPairRound = 0;    // the pair being filled
  int currentPair = 0;         // 0 before the pair's first number, 1 before its second

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void ButtonCheck(const engine::SceneObject* button);
  void CheckWin();
  void ResetGane();
  void FadeOutAllGlows();
  engine::Routine WaitToReset();
  engine::Routine DisableGlowsAfterWait();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }
  // A wrong set whose reset was cut short is cleared at once; glows left fading are switched off.
  void ClearBusyLatches() override;

 private:
  void ClearAttempt();
  void SwitchGlowsOff();
  bool broken_ = false;
  bool solved_ = false;
  bool resetPending_ = false;
  bool glowsFading_ = false;
};
