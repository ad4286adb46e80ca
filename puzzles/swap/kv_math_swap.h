#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "presentation/bezier_curve_transform_animation.h"

// Magic-square swap: a square of slots (row-major, `coll` columns), each holding one numbered
// token as its first child. Authored wiring calls Swap with a tapped slot: the first tap picks
// it, the second exchanges the two tokens, along the authored paths when both directions have
// one, otherwise by a straight slide into the slots' centres. Solved when every row and every
// column adds up to `sum` (the diagonals are not tested); the current minigame is then finished.
// Never takes the global input lock; `canSwap` keeps taps out during an exchange.
class KvMathSwap : public MiniGameInputController {
  ENGINE_TYPE(KvMathSwap, MiniGameInputController)

 public:
  struct Token {
    ENGINE_RECORD(Token)

    engine::Ref<engine::SceneObject> token;
    int tokenValue = 0;
    KvEventSystem onSelect;
    KvEventSystem onDeselect;
  };
  struct Index {
    ENGINE_RECORD(Index)

    int row = 0;
    int col = 0;
  };
  struct Slot {
    ENGINE_RECORD(Slot)

    engine::Ref<engine::SceneObject> slot;  // its first child is its token
    Index index;                            // for the author; not read while playing
  };
  struct Bezier {
    ENGINE_RECORD(Bezier)

    engine::Ref<engine::SceneObject> slotStart;
    engine::Ref<engine::SceneObject> slotEnd;
    engine::Ref<::Bezier::BezierAnimation::BezierCurveTransformAnimation> bezier;
  };

  static constexpr float kPathSettle = 0.1f;

  bool canPlay = false;
  int sum = 15;
  int coll = 3;
  float linearMovementTime = 0;
  int addLayerToFirst = 0;
  int addLayerToSecond = 0;
  std::vector<Slot> slot;
  std::vector<Token> token;
  std::vector<Bezier> bezier;
  KvEventSystem onClick;
  KvEventSystem onSwapStart;
  KvEventSystem onSwapEnd;

  // ---- run time ----
  bool canSwap = true;
  int selectedSlotId = -1;
  int selectedTokenId = -1;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void MiniGameSkipped(std::string miniGameId) override;

  // The tap on a slot (its own object).
  void Swap(engine::SceneObject* slotToSwap);
  int GetSlotID(engine::SceneObject* o) const;
  int GetTokenID(engine::SceneObject* o) const;
  int GetBezierID(engine::SceneObject* start, engine::SceneObject* end) const;
  // The value of the token in slot i (0 for none or an unlisted one).
  int SlotValue(int i) const;
  void CheckWin();

 protected:
  // An exchange cut short (its zone closed) has already moved its tokens: its picks go too, so
  // the next tap starts a new pick.
  void ClearBusyLatches() override {
    if (finished() || canSwap) return;
    selectedSlotId = selectedTokenId = -1;
    canSwap = true;
  }

 private:
  void Exchange(int a, int b);
  engine::Routine WaitPaths(engine::Ref<engine::SceneObject> first, engine::Ref<engine::SceneObject> second,
                            engine::Ref<engine::SceneObject> slotA, engine::Ref<engine::SceneObject> slotB, float wait);
  engine::Routine Slide(engine::Ref<engine::SceneObject> first, engine::Ref<engine::SceneObject> second);
};
