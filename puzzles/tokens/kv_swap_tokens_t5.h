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

// The sliding-token board without a mirror board or reset button: a press is taken 0.1 s after it
// lands (`onSelect`, then the move); the slide fires `onSlide`; the win reports to the host before
// `onFinish` and closes the board for good (a reset by wiring puts the tokens back but does not
// reopen a solved board).
class KvSwapTokensT5 : public MiniGameInputController {
  ENGINE_TYPE(KvSwapTokensT5, MiniGameInputController)

 public:
  static constexpr float kPressDelay = 0.1f;

  struct Neighbor {
    ENGINE_RECORD(Neighbor)

    engine::Ref<engine::SceneObject> neighborSlot;
  };
  struct Slot {
    ENGINE_RECORD(Slot)

    engine::Ref<engine::SceneObject> slot;
    engine::Ref<engine::SceneObject> correctToken;
    std::vector<engine::Ref<engine::SceneObject>> startingTokens;  // run time
    engine::Vector3 localPos;                                      // run time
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
  int slotIndex = 0;
  bool canStart = true;
  KvEventSystem onSelect;
  KvEventSystem onSlide;

  void CanPlay(bool state) { canPlay = state; }

  void OnEnable() override;
  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void InitStart();
  int GetSlotIndex(engine::Ref<engine::SceneObject> slot) const;
  engine::Routine DelayedPress(engine::Ref<engine::SceneObject> pressed);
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
