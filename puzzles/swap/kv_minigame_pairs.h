#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/event_to_invoke.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Pair matching: parts that belong together two by two (firstPairs[i] with secondPairs[i]).
// Authored wiring calls SelectPart with a tapped part: the first tap picks it (its selection
// animation runs), the second tests the two: a pair shrinks away and is destroyed, anything else
// is reset at the end of the frame. With no pair left the current minigame finishes. There is
// no busy latch: taps during a removal or a reset change the picks at once.
//
// The picks are shared by every board of the class (one is played at a time).
class KvMinigamePairs : public MiniGameInputController {
  ENGINE_TYPE(KvMinigamePairs, MiniGameInputController)

 public:
  static constexpr const char* kFinishedLog = "KV: Finished minigame pairs.";
  static constexpr const char* kWrongPairLog = "Kv: Wrong pair";

  bool inScene = false;  // the board's own marker becomes the current minigame when it wakes
  float destroyAnimationDuration = 0.25f;
  std::vector<engine::Ref<engine::SceneObject>> firstPairs;
  std::vector<engine::Ref<engine::SceneObject>> secondPairs;
  // Fired (its scene event only) after its delay whenever a pair is found.
  EventToInvoke onFoundPairEvent;
  KvEventSystem onClick;

  // ---- class-wide ----
  static inline engine::Ref<engine::SceneObject> firstClicked;
  static inline engine::Ref<engine::SceneObject> secondClicked;

  void Awake() override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The tap on a part.
  void SelectPart(engine::SceneObject* part);
  // The pair test of the current picks.
  void Check();
  // Logs kFinishedLog and finishes the current minigame; once per play.
  void CompleteMinigame();
  // At the end of the frame: the board's marker made current, when a host exists by then.
  engine::Routine LateInitializeGame();

 protected:
  // A reset or removal cut short (the zone closed) is done at once: the picks go back, a found
  // pair is destroyed and the win test runs, so the last pair still finishes the board.
  void ClearBusyLatches() override;

 private:
  bool MakeCurrent();
  bool IsPair(const engine::SceneObject* first, const engine::SceneObject* second) const;
  engine::Routine Deselect();
  engine::Routine Removal(engine::Ref<engine::SceneObject> first, engine::Ref<engine::SceneObject> second);
  engine::Routine Shrink(engine::Ref<engine::SceneObject> part);
  engine::Routine FoundPairEvent();
  void ResetPicks();
  void RemoveFromLists(const engine::SceneObject* first, const engine::SceneObject* second);
  // `cutShort`: the removal's routine was stopped; a found event fires at once.
  void FinishRemoval(bool cutShort);
  void WinTest(bool now);

  bool deselecting_ = false;
  engine::Ref<engine::SceneObject> removingFirst_, removingSecond_;
  bool removing_ = false;
  bool listed_ = false;  // the found pair is still in the lists
};
