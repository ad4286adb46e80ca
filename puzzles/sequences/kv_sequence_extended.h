#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "puzzles/sequences/sequence_object.h"

// Objects touched in order, where each entry lists the 0-based click positions at which its
// object is right (with `allowObjectsRepeating` one object may be touched more than once).
// Decoys (`wrongObjects`) can be touched too. It reads presses itself while `canPlay` (unless
// `useTasks`: then only authored wiring calling SequenceCheck counts). OnCLICK judges every touch
// at once; OnEND judges once the required number of touches is recorded (the total of allowed
// positions with repeats, else the number of entries). Every counted touch announces the
// reaction ids of `onClick`'s entries. A win fires `onFinish`, then finishes through the marker
// on this object, once per play.
//
// `onWrong`, `onFinish` and the feedback entries run on this component (KvEvent::InvokeAll):
// entries still waiting end when the puzzle's object goes inactive.
class KvSequence_Extended : public MiniGameInputController {
  ENGINE_TYPE(KvSequence_Extended, MiniGameInputController)

 public:
  enum class CheckSequence : int32_t { OnCLICK = 0, OnEND = 1 };

  static constexpr const char* kLateClear = "LateClear";
  static constexpr float kLateClearDelay = 0.3f;

  bool canPlay = false;
  bool useTasks = false;
  bool allowObjectsRepeating = false;
  CheckSequence checkIfCorrect = CheckSequence::OnCLICK;
  std::vector<SequenceObject> sequenceList;
  // Only the object and the feedback entry of a decoy are read.
  std::vector<SequenceObject> wrongObjects;
  std::vector<KvEvent> onWrong;
  std::vector<KvEvent> onFinish;
  // Only the reaction ids of its entries are used, announced on every counted touch.
  KvEventSystem onClick;

  // ---- run time ----
  std::vector<engine::Ref<engine::SceneObject>> clickedSequence;
  int32_t numberOfCorrectPieces = 0;
  // OnCLICK: touches counted since the last wrong answer.
  int32_t clickCount = 0;

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;
  // Nothing unless the current minigame is active (or this play has finished); otherwise
  // `onFinish` (with includeEvents), then the host's Finish. No log line.
  void FinishMinigame(bool includeEvents) override;

  // One touch of `piece`; authored wiring may call it whatever `canPlay` says.
  void SequenceCheck(engine::SceneObject* piece);
  void SetActive(bool state) { canPlay = state; }
  // Input on at once, then locked for `duration` seconds from the end of this frame.
  void BlockOnWrong(float duration);
  void BlockClickForDuration(float duration) { LockInputFor(duration); }
  // OnEND after a wrong order: 0.3 s later the recorded touches are forgotten.
  engine::Routine LateClear();

  int RequiredLength() const;

 private:
  static const SequenceObject* EntryOf(const std::vector<SequenceObject>& list, const engine::SceneObject* o);
  static bool Allows(const SequenceObject& entry, int position);
  bool Recorded(const engine::SceneObject* o) const;
  // OnCLICK: the recorded touches and the count are dropped, then `onWrong`.
  void WrongAnswer();
  // Input on, `onFinish`, then the marker's finish; once per play.
  void Win();
  engine::Routine LockAtEndOfFrame(float duration);
};
