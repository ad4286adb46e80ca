#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "puzzles/sequences/kv_tap_sequence.h"
#include "puzzles/sequences/pending_judgement.h"

// Objects pressed in the order of `sequence`, read from its own presses; decoys (`clickables`)
// count as taps too. Each tap locks input until it is judged `winCheckDelay` seconds later. A
// wrong tap loses the attempt: it resets after the last tap (or at once with
// `resetOnFirstWrong`); a right attempt fires `onFinish`, then finishes through the marker on
// this object, once per play. Its lists run on the shared runner. A judgement cut short by a
// deactivation runs again (input locked again) when the puzzle is next enabled.
class KvTapSequenceSimple : public MiniGameInputController {
  ENGINE_TYPE(KvTapSequenceSimple, MiniGameInputController)

 public:
  using Sequence = KvTapSequence::Sequence;

  struct Clickable {
    ENGINE_RECORD(Clickable)

    engine::Ref<engine::SceneObject> obj;
    KvEventSystem onTap;
  };

  bool canPlay = true;
  bool resetOnFirstWrong = false;
  float winCheckDelay = 0;
  std::vector<Sequence> sequence;
  std::vector<Clickable> clickables;
  KvEventSystem onClick;
  KvEventSystem onReset;
  KvEventSystem onFinish;

  // ---- run time ----
  int32_t currentTap = -1;
  bool canWin = true;
  bool canTap = true;

  void OnEnable() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool state) { canPlay = state; }

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  void ClearBusyLatches() override { judgement_.KeepIfCut(*this); }

 private:
  // `entry` is the sequence index of the tap, -1 for a decoy.
  engine::Routine Judge(int entry);
  void Verdict(int entry);
  void Reset();

  PendingJudgement judgement_;
  int judgedEntry_ = -1;
};
