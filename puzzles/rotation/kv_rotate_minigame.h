#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/interactables/click_event_object.h"
#include "level/minigame/mini_game_input_controller.h"
#include "puzzles/common/part_reactions.h"

// Parts that each swing about their own pivot by one step (360 / rotationSegments whole degrees,
// the z angle falling) when tapped, until every part shows its correct angle; the win spins every
// part 359 degrees. It reads no touches: a tap on part k arrives as the reaction "part0<k+1>"
// (PartReactions; the tenth part answers "part010"). A turn moves about angle x rotationSpeed
// degrees a second, in whole-degree steps of at least 1 degree a frame, and ends exactly one step
// from where it began. The solve finishes the current minigame through the host, once per play.
//
// The turn's block is shared by every board of the class.
class KvRotateMinigame : public MiniGameInputController {
  ENGINE_TYPE(KvRotateMinigame, MiniGameInputController)

 public:
  static constexpr const char* kFinishedLog = "KV: Finished minigame rotate.";
  static constexpr const char* kNoFinishEvents = "<color=white>Nije bio moguc poziv Finish eventa.</color>";
  static constexpr int kLastPrefixedPart = 9;
  static constexpr float kVictoryAngle = 359;
  static constexpr float kVictorySpeed = 0.5f;

  struct RotatePart {
    ENGINE_RECORD(RotatePart)

    engine::Ref<Interfaces::Interactable::ClickEventObject> obj;
    int correctAngle = 0;  // the solved local z angle, in [0, 360)
    engine::Ref<engine::SceneObject> rotationCenter;  // its world position is the pivot
  };

  bool enableOnStart = false;
  int rotationSegments = 8;
  float rotationSpeed = 10;
  std::vector<RotatePart> parts;
  float angle = 0;  // run time: the step, set by initialisation and by the victory spin

  // ---- class-wide ----
  static inline bool blocking = false;  // a part turns: taps are ignored

  void Awake() override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The step from rotationSegments, the block cleared, the part reactions registered (once).
  void InitializeGame();
  void EnableMinigame() { InitializeGame(); }
  // The tap on part `index`.
  void SelectPart(int index);
  engine::Routine RotateAnimation(int index);
  // When solved: the block, the victory spin, then the finish.
  void CheckWin();
  // Every part's local z angle, rounded to a whole degree, equals its correct angle.
  bool Won() const;
  // Every part spins kVictoryAngle degrees at kVictorySpeed (both stay set).
  void FinishAnimation();
  // Logs kFinishedLog and finishes the current minigame through the host; once per play.
  void CompleteMinigame();
  // The number text of part `index` in its reaction id.
  static std::string ToString(int index);

 protected:
  std::string_view NoFinishEventsLog() const override { return kNoFinishEvents; }
  // A turn cut short: taps are taken again.
  void ClearBusyLatches() override { blocking = false; }

 private:
  PartReactions reactions_;
};
