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
#include "puzzles/sequences/pending_judgement.h"

// Objects tapped in the order of `sequence` (entry k is the right object for the k-th tap; an
// object may stand in several entries, and a tap uses the first of its entries not yet used). It
// reads no touches: authored wiring calls Tap with the tapped object. Each tap is judged
// `winCheckDelay` seconds later (taps meanwhile are ignored); a wrong tap resets, restarting at
// `lockRestartOn` once the attempt has reached it. The last right tap finishes: with `finishMG`
// whatever minigame is current (the host logs its error when none is), otherwise through the
// marker on this object; once per play.
//
// `events` adds lists by tap number: `onCorrect` when that tap is judged right; a reset fires
// `onWrong` of exactly the entries whose `onCorrect` fired in the part of the attempt it drops.
// Its lists run on the shared runner (KvEventSystem) and outlive the puzzle's deactivation. A
// judgement cut short by a deactivation runs again when the puzzle is next enabled.
class KvTapSequence : public MiniGameInputController {
  ENGINE_TYPE(KvTapSequence, MiniGameInputController)

 public:
  struct Sequence {
    ENGINE_RECORD(Sequence)

    engine::Ref<engine::SceneObject> sequenceObj;
    KvEventSystem onTap;    // the entry is used
    KvEventSystem onReset;  // a reset frees the entry
    bool isActive = false;  // run time: used in this attempt
  };

  struct EventOnOrder {
    ENGINE_RECORD(EventOnOrder)

    int32_t tapNumber = 0;
    KvEventSystem onCorrect;
    KvEventSystem onWrong;
  };

  bool finishMG = true;
  bool canPlay = true;
  float winCheckDelay = 0;
  // The restart index that progress locks in; -1: none.
  int32_t lockRestartOn = -1;
  std::vector<Sequence> sequence;
  KvEventSystem onReset;
  std::vector<EventOnOrder> events;
  KvEventSystem onClick;

  // ---- run time ----
  int32_t currentTap = -1;
  bool canTap = true;

  void OnEnable() override;
  void MiniGameSkipped(std::string miniGameId) override;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool state) { canPlay = state; }

  // One tap of `go` (from authored wiring); ignored while the puzzle's object is inactive.
  void Tap(engine::SceneObject* go);
  void EnableGame() { canPlay = true; }
  void DisableGame() { canPlay = false; }

  // The first entry of `o` not used in this attempt, or -1.
  static int FreeEntry(const std::vector<Sequence>& entries, const engine::SceneObject* o);

 protected:
  void ClearBusyLatches() override { judgement_.KeepIfCut(*this); }

 private:
  engine::Routine Judge(engine::Ref<engine::SceneObject> go);
  void Verdict(const engine::SceneObject* go);
  void Reset();
  void Won();

  PendingJudgement judgement_;
  engine::Ref<engine::SceneObject> judged_;
  // Entries of `events` whose onCorrect fired and has not been undone.
  std::vector<size_t> corrected_;
};
