#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event.h"
#include "level/minigame/mini_game_input_controller.h"

// Members pressed in the order of `sequence`, read from its own presses and judged at once: a
// press out of order marks the attempt wrong, and once `resetOn` taps were made a wrong attempt
// resets (input locked for 1 s, every member freed, `onWrong` run). When every member was pressed
// in order the puzzle finishes through the marker on this object (no events), once per play.
// With no latch of its own: after a win every member is clicked, so presses change nothing until
// EnableGame starts a new attempt.
//
// The members' delayed events and `onWrong` run on this component (KvEvent::InvokeAll): entries
// still waiting end when the puzzle's object goes inactive.
class KvTapSequenceExtended : public MiniGameInputController {
  ENGINE_TYPE(KvTapSequenceExtended, MiniGameInputController)

 public:
  static constexpr float kResetLock = 1;

  struct SequenceMember {
    ENGINE_RECORD(SequenceMember)

    engine::Ref<engine::SceneObject> obj;
    engine::EventList<> onClick;  // at once, when tapped
    KvEvent onClickDelayed;
    engine::EventList<> onReset;  // at once, when a reset frees the member
    KvEvent onResetDelayed;
    bool clicked = false;  // run time: tapped in this attempt
  };

  // ---- run time ----
  int32_t currentIndex = -1;   // member of the latest press
  int32_t previousIndex = -1;  // member of the previous accepted tap
  int32_t count = 0;           // taps accepted in this attempt
  bool correct = true;         // no tap of this attempt came out of order

  bool enabledGame = true;
  // The tap count from which a wrong attempt resets.
  int32_t resetOn = 0;
  std::vector<SequenceMember> sequence;
  std::vector<KvEvent> onWrong;

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // A new attempt: every member free, the counts back to the start; no events fire.
  void EnableGame();
  void DisableGame() { enabledGame = false; }

 private:
  void Clear();
  void Reset();
};
