#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event.h"
#include "level/minigame/mini_game_input_controller.h"
#include "puzzles/sequences/sequence_object.h"

// Objects touched in one fixed order. It reads no touches: authored wiring (each object's click)
// calls SequenceCheck with the touched object. OnCLICK judges every touch against the next
// expected object; OnEND judges the whole order once as many distinct objects were touched as
// the sequence has entries. The verdict only fires `onFinish` or `onWrong`; those authored
// entries reset, stop or finish the puzzle (play stays open after a right order).
//
// Its lists run on this component, not on the shared runner: each entry waits its delay and
// invokes its event (input state and reaction ids unused), and entries still waiting end when
// the puzzle's object goes inactive.
class KvSequence : public MiniGameInputController {
  ENGINE_TYPE(KvSequence, MiniGameInputController)

 public:
  enum class CheckSequence : int32_t { OnCLICK = 0, OnEND = 1 };

  static constexpr const char* kSameObjectLog = "Kliknuo na istog";
  static constexpr const char* kAddedLog = "U Listu je dodat: ";

  bool canPlay = true;
  CheckSequence checkIfCorrect = CheckSequence::OnCLICK;
  // The right order; only each entry's object is read.
  std::vector<SequenceObject> sequenceList;
  std::vector<KvEvent> onWrong;
  std::vector<KvEvent> onFinish;

  // ---- run time ----
  // The distinct objects touched so far, in touch order; never longer than sequenceList.
  std::vector<engine::Ref<engine::SceneObject>> clickedSequence;
  // OnCLICK: the index and object of the expected entry.
  int32_t correctObjectPositionInList = 0;
  engine::Ref<engine::SceneObject> correctObject;
  // OnEND: positions that matched in the current evaluation.
  int32_t numberOfCorrectPieces = 0;

  void Start() override;
  void MiniGameSkipped(std::string miniGameId) override;
  // Nothing unless the current minigame is active (or this play has finished); otherwise
  // `onFinish` (with includeEvents), then the host's Finish. No log line.
  void FinishMinigame(bool includeEvents) override;

  // One touch of `piece` (from authored wiring).
  void SequenceCheck(engine::SceneObject* piece);
  void CanPlay(bool state) { canPlay = state; }
  // Forgets every touch; the first entry is expected again.
  void ResetSequence();

 private:
  void ExpectFirst();
  // Each entry waits its delay on this component, then invokes its event.
  void Fire(const std::vector<KvEvent>& list);
  static engine::Routine InvokeAfterDelay(KvEvent entry);
  bool Clicked(const engine::SceneObject* piece) const;
};
