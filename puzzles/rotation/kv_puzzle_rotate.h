#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/interactables/click_event_object.h"
#include "level/minigame/mini_game_input_controller.h"
#include "puzzles/common/part_reactions.h"

// Parts that each turn about their own centre by one step (360 / rotationSegments whole degrees,
// z growing) over rotationDuration when tapped, until every part stands at 0 degrees. It reads no
// touches: a tap on part k arrives as the reaction "part0<k+1>" (PartReactions; the tenth part
// answers "part10"). Solved parts finish the current minigame through the host, once per play;
// angles are compared rounded to whole degrees, modulo 360.
//
// The turn's block is shared by every board of the class.
class KvPuzzleRotate : public MiniGameInputController {
  ENGINE_TYPE(KvPuzzleRotate, MiniGameInputController)

 public:
  static constexpr const char* kFinishedLog = "KV: Finished minigame puzzle rotate.";
  static constexpr int kLastPrefixedPart = 8;

  bool enableOnStart = false;
  int rotationSegments = 8;
  float rotationDuration = 0.25f;
  std::vector<engine::Ref<Interfaces::Interactable::ClickEventObject>> parts;
  float angle = 0;  // run time: the step, set by initialisation
  KvEventSystem onSelect;
  KvEventSystem onSwap;

  // ---- class-wide ----
  static inline bool blocking = false;  // a part turns, or DisableMinigame: taps are ignored

  void Awake() override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The step from rotationSegments, the block cleared, the part reactions registered (once).
  void InitializeGame();
  void EnableMinigame() { InitializeGame(); }
  void DisableMinigame() { blocking = true; }
  // The tap on part `index`.
  void SelectPart(int index);
  // The same for any object, from authored wiring.
  void SelectPart(engine::SceneObject* obj);
  engine::Routine RotateAnimation(int index);
  engine::Routine RotateAnimation(engine::Ref<engine::SceneObject> obj);
  // Every part at 0 degrees, rounded to whole degrees modulo 360 (359.6 counts as 0).
  bool Won() const;
  // Logs kFinishedLog and finishes the current minigame through the host; once per play.
  void CompleteMinigame();
  // The number text of part `index` in its reaction id.
  static std::string ToString(int index);

  // An angle in degrees rounded to a whole degree (halves to even), modulo 360, in [0, 360).
  static int WholeDegrees(float degrees);

 protected:
  // A turn of this board cut short: taps are taken again. A block set by DisableMinigame stays.
  void ClearBusyLatches() override;

 private:
  // One step of `obj` (`logStep`: the "2" line of a part's step); fires onSwap.
  engine::Routine Turn(engine::Ref<engine::SceneObject> obj, bool logStep);

  PartReactions reactions_;
  int turning_ = 0;  // this board's turns under way
};
