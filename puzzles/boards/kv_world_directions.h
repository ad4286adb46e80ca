#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "presentation/kv_sprite_fader.h"

// A token walked over a grid of slots along a hidden route. Tapping the token lights the slots
// next to it; each tap on a lit slot steps the token there. The walk is judged after as many steps
// as the route is long: every step on its route slot solves, anything else puts the token back
// on its first slot. Each step holds the global input lock until it is judged.
class KvWorldDirections : public MiniGameInputController {
  ENGINE_TYPE(KvWorldDirections, MiniGameInputController)

 public:
  struct Slot {
    ENGINE_RECORD(Slot)

    engine::Ref<engine::SceneObject> slot;  // with a collider; the token stands on it as a child
    engine::Ref<KvSpriteFader> glow;
  };
  struct Slots {
    ENGINE_RECORD(Slots)

    std::vector<Slot> slot;  // one row, in column order
  };
  struct Index {
    int row = 0;
    int coll = 0;

    int Distance(const Index& other) const { return Distance(other.row, other.coll); }
    int Distance(int r, int c) const { return std::abs(row - r) + std::abs(coll - c); }
  };

  bool canPlay = true;
  engine::Ref<engine::SceneObject> token;
  float moveTime = 0.5f;
  float resetEventDuration = 1.5f;  // authored, not read
  std::vector<Slots> slot;
  std::vector<engine::Ref<engine::SceneObject>> winSequence;
  KvEventSystem onClick;
  KvEventSystem onTokenMove;
  KvEventSystem onFinish;
  KvEventSystem onReset;

  // ---- run time ----
  bool isWrong = false;
  bool canClick = true;
  int clickAmount = -1;
  Index tokenIndex;
  Index tokenOriginalIndex;
  bool isTokenSelected = false;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The busy latch together with the global input lock.
  void CanClick(bool state);
  void SlotsGlow(bool on);
  std::optional<Index> GetIndexOfSlot(const engine::SceneObject* t) const;
  engine::Routine MoveToken(Index target);
  void WinCheck(Index target);
  void ResetMg();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // A step cut short: the board takes presses again (a solved one stays closed).
  void ClearBusyLatches() override {
    if (!finished()) canClick = true;
  }

 private:
  engine::SceneObject* SlotAt(Index i) const;
};
