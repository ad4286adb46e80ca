#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Neighbour shift: slots each hold one piece (the slot's first child); each button moves the
// pieces of its group of slots one step along its connections (closed cycles), all at once,
// gliding into the slots' centres over `swapTime`. Each slot fires `onCorrect` when it comes to
// hold its piece and `onWrong` when it loses it; when every slot is right the current minigame
// finishes. Authored wiring calls Swap with the pressed button. Never takes the global input
// lock; `canClick` keeps presses out during a move.
class KvSwapNeighbors : public MiniGameInputController {
  ENGINE_TYPE(KvSwapNeighbors, MiniGameInputController)

 public:
  struct SlotConnection {
    ENGINE_RECORD(SlotConnection)

    engine::Ref<engine::SceneObject> slot;          // gives its piece
    engine::Ref<engine::SceneObject> neighborSlot;  // receives it
  };
  struct Button {
    ENGINE_RECORD(Button)

    engine::Ref<engine::SceneObject> button;
    std::vector<SlotConnection> slot;
  };
  struct SlotSolution {
    ENGINE_RECORD(SlotSolution)

    engine::Ref<engine::SceneObject> slot;
    engine::Ref<engine::SceneObject> correctChild;
    KvEventSystem onCorrect;
    KvEventSystem onWrong;
    bool isCorrect = false;
  };

  bool canPlay = false;
  float swapTime = 0.25f;
  std::vector<SlotSolution> solution;
  std::vector<Button> button;
  KvEventSystem onClick;
  KvEventSystem onSwapStart;
  KvEventSystem onSwapEnd;

  bool canClick = false;  // set when the board starts; clear during a move and after the win

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The press of a button (its own object).
  void Swap(engine::SceneObject* btn);
  void CheckWin();

 protected:
  void ClearBusyLatches() override {
    if (started_ && !finished()) canClick = true;
  }

 private:
  engine::Routine Move(std::vector<engine::Ref<engine::SceneObject>> pieces);

  bool started_ = false;
};
