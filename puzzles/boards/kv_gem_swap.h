#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A hexagonal ring of gem slots. A tap on a slot turns the six gems around it one step
// counter-clockwise (60 degrees) in half a second; waking scrambles the board with random turns.
// Solved when every slot holds the gem named for it; play stays open after the solve and the
// completion is reported once. The ring of a centre is the first six other slots of `pairs`
// within `neighborDistance`.
class KvGemSwap : public MiniGameInputController {
  ENGINE_TYPE(KvGemSwap, MiniGameInputController)

 public:
  static constexpr float kTurnTime = 0.5f;
  static constexpr int kRingSize = 6;

  struct GemOrder {
    ENGINE_RECORD(GemOrder)

    engine::Ref<engine::SceneObject> slot;  // its first child is the gem it holds
    engine::Ref<engine::SceneObject> gem;   // the gem that belongs here; only its name is used
    engine::Ref<engine::SceneObject> originalGem;  // run time: held right after the scramble
    engine::Vector3 originalGemLocPos;
  };

  float neighborDistance = 2;
  int randomRotateTimes = 6;
  std::vector<GemOrder> pairs;
  std::vector<engine::Ref<engine::Collider2D>> allowedToRotate;
  KvEventSystem onClick;
  KvEventSystem onSwap;
  KvEventSystem completedEvents;
  KvEventSystem onResetEvents;

  // ---- run time ----
  std::vector<engine::Ref<engine::SceneObject>> objectsToRotate;
  std::vector<GemOrder> pairsToRotate;
  bool canSwap = true;
  bool canReset = true;

  void Awake() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void ResetGems();
  void InitializeGame();
  void Randomize();
  void Swap(int index);
  engine::Routine SLerpSwap(engine::Vector3 centre);
  void WinCheck();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completedEvents; }
  void ClearBusyLatches() override { canSwap = true; }

 private:
  // Fills `pairsToRotate` and `objectsToRotate` with the ring around `centre` and detaches its
  // gems; false (with an error, nothing detached) when fewer than six slots are in reach.
  bool TakeRing(const engine::SceneObject* centreSlot, engine::Vector3 centre);
  // Puts `gem` under the ring slot nearest to its place turned by +60 degrees about `centre`.
  void SendToNextSlot(engine::SceneObject& gem, engine::Vector3 centre);
};
