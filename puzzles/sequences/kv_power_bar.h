#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A bar of segments (the children of `barObjectsParent`, bottom to top) that fills one segment a
// step and empties again, over and over, once StartMove was called; a step lasts
// loadFullBarTime / segments. A press on `clickObject` while `correctActiveBar` is lit is a hit:
// `correct`, then the marker on this object finishes (once per play), the bar goes dark and input
// is locked for CorrectWait. Otherwise a miss: `incorrect`, the bar goes dark, input is locked
// for IncorrectWait and the bar fills again from empty.
class KvPowerBar : public MiniGameInputController {
  ENGINE_TYPE(KvPowerBar, MiniGameInputController)

 public:
  bool canPlay = false;
  engine::Ref<engine::SceneObject> clickObject;
  engine::Ref<engine::SceneObject> barObjectsParent;
  engine::Ref<engine::SceneObject> correctActiveBar;
  float loadFullBarTime = 0;
  float CorrectWait = 0;
  float IncorrectWait = 0;
  KvEventSystem correct;
  KvEventSystem incorrect;

  // ---- run time ----
  bool canClick = true;
  int32_t barObjectsAmount = 0;
  float barAppearTime = 0;
  int32_t barCounter = 0;

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool state) { canPlay = state; }

  // Starts the filling at the working segment; a bar already cycling restarts its step (one
  // cycle runs at a time).
  void StartMove();

 protected:
  void ClearBusyLatches() override { canClick = true; }

 private:
  engine::SceneObject* Segment(int index) const;
  // The segments and the step time, once: at Start, or at a StartMove that comes before it.
  void CountSegments();
  void Fill();
  engine::Routine FillStep();
  engine::Routine EmptyStep();
  // canClick cleared and input locked for `seconds` of game time.
  engine::Routine LockFor(float seconds);

  engine::RoutineHandle cycle_;
  bool counted_ = false;
};
