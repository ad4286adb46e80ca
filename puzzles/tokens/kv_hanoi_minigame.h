#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event.h"
#include "level/minigame/mini_game_input_controller.h"

// A tilt puzzle: small boards of linked slots, one token each. An arrow moves every token that is
// not on a final slot one step that way, on all boards at once, where its slot has a link that
// way; a mirror copy of each board follows. A board is solved when its token reaches its first
// final slot; every board solved is the win (events only: the host is not told). The arrows are
// read by KvHanoiInputController.
//
// The slots are the truth: a move re-parents the tokens at once and the glide only shows it.
class KvHanoiMinigame : public MiniGameInputController {
  ENGINE_TYPE(KvHanoiMinigame, MiniGameInputController)

 public:
  struct Slot {
    ENGINE_RECORD(Slot)

    std::string name;  // an authoring label
    engine::Ref<engine::SceneObject> slot;  // its first child is the token on it
    std::string vaSlotName;  // found by name when vaSlot is not set
    bool isFinal = false;
    engine::Ref<engine::SceneObject> neighborLeft;
    engine::Ref<engine::SceneObject> neighborRight;
    engine::Ref<engine::SceneObject> neighborDown;
    engine::Ref<engine::SceneObject> neighborUp;
    engine::Ref<engine::SceneObject> vaSlot;  // the mirror slot; cached after the first search

    engine::SceneObject* Token() const;
    engine::SceneObject* VaSlot();
    engine::SceneObject* VaToken();
  };
  struct SlotContainer {
    ENGINE_RECORD(SlotContainer)

    std::string slotName;  // an authoring label
    std::vector<Slot> slot;
    std::vector<KvEvent> onCorrect;
    std::vector<std::string> onCorrectReactionID;
    bool isCorrect = false;  // set when the board is first found solved

    // Index of the first slot holding a token, or -1.
    int TokenId() const;
  };

  enum class Direction { Left, Right, Down, Up };

  bool canPlay = false;
  float moveDuration = 0;
  std::vector<SlotContainer> slotContainer;
  std::vector<KvEvent> onMoveStart;
  std::vector<KvEvent> onMoveEnd;
  std::vector<KvEvent> onFinish;

  // ---- run time ----
  bool canMove = false;  // false while a move runs and after the win

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  // Runs the win check of a move whose glide a closed zone cut short (see ClearBusyLatches).
  void OnEnable() override;
  void Start() override;
  void MiniGameSkipped(std::string miniGameId) override;
  // With events, `onFinish` starts; then the host finishes the current minigame. Once per play.
  void FinishMinigame(bool includeEvents) override;

  void GoLeft() { Go(Direction::Left); }
  void GoRight() { Go(Direction::Right); }
  void GoUp() { Go(Direction::Up); }
  void GoDown() { Go(Direction::Down); }
  void Go(Direction d);

  // Every event at once, as routines of this component (each after its own delay).
  void StartEvents(const std::vector<KvEvent>& events);
  int GetNeighborSlotId(int slotContainerId, engine::Ref<engine::SceneObject> neighbor) const;
  engine::Routine MoveToLocalZeroCo(std::vector<engine::Ref<engine::SceneObject>> token);
  void WinCheck();

 protected:
  // A glide cut short by a closed zone: the tokens land on their slots and the move's win check
  // runs when the board is shown again (a token left on a final slot never moves again, so the
  // check would otherwise never come). Arrows are taken again unless the puzzle is solved.
  void ClearBusyLatches() override;

 private:
  bool won_ = false;
  std::vector<engine::Ref<engine::SceneObject>> gliding_;
  bool pendingWinCheck_ = false;
};
