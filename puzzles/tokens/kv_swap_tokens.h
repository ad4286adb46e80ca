#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Sliding tokens on a graph of slots: a tap on a slot slides its token into the first empty
// neighbour of its list (priority order), at `speed` local units per second under the global
// input lock; a smaller mirror board follows. Solved when every slot holds a token of the kind
// that belongs there (tokens compare by name) and every slot meant to stay empty is empty. The
// reset button (or wiring) puts the start arrangement back, also after the win.
class KvSwapTokens : public MiniGameInputController {
  ENGINE_TYPE(KvSwapTokens, MiniGameInputController)

 public:
  struct Neighbor {
    ENGINE_RECORD(Neighbor)

    engine::Ref<engine::SceneObject> neighborSlot;
    engine::Ref<engine::SceneObject> minidisplayNeighborSlot;
  };
  struct Slot {
    ENGINE_RECORD(Slot)

    engine::Ref<engine::SceneObject> slot;
    engine::Ref<engine::SceneObject> correctToken;  // its name is the kind that belongs here; none: ends empty
    engine::Ref<engine::SceneObject> minidisplaySlot;
    std::vector<engine::Ref<engine::SceneObject>> startingTokens;             // run time
    std::vector<engine::Ref<engine::SceneObject>> minidisplayStartingTokens;  // run time
    engine::Vector3 localPos;                                                 // run time
    std::vector<Neighbor> neighbor;
    KvEventSystem onTokenCorrectEnter;
    KvEventSystem onTokenExit;
  };

  bool canPlay = false;
  bool canClick = true;
  float speed = 0;
  std::vector<Slot> slots;
  KvEventSystem onReset;
  KvEventSystem onFinish;
  bool started = false;
  bool canSwitch = false;
  engine::Vector3 localPosition;
  engine::Vector3 minidisplayLocalPosition;
  engine::Ref<engine::SceneObject> resetButton;
  int slotIndex = 0;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void OnEnable() override;
  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void InitStart();
  int GetSlotIndex(engine::Ref<engine::SceneObject> slot) const;
  void OnTokenClick(int index);
  engine::Routine GoToNewPos(int slotIndex, int neighbourIndex);
  void WinCheck();
  void ResetTokens();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // A slide cut short: taps and moves are taken again.
  void ClearBusyLatches() override;

 private:
  bool sliding_ = false;
};
