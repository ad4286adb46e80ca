#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Items that each show one of several states (one object per state, the shown one active). A tap
// on an item's button advances it to its next state, wrapping from the last to the first, at once
// or, with fadeBetweenStates, by a cross-fade of fadeDuration during which no tap is taken. An
// item may show further objects with each state (additionalState), used only when it has as many
// entries as `state`. When the tapped item now shows its correctState and so does every other,
// the board is solved: onFinish fires and its marker (when it has one) is finished, once per play,
// and no tap is taken after.
class KvTapMultiState : public MiniGameInputController {
  ENGINE_TYPE(KvTapMultiState, MiniGameInputController)

 public:
  struct AdditionalObj {
    ENGINE_RECORD(AdditionalObj)

    std::vector<engine::Ref<engine::SceneObject>> objOfState;  // shown together with the state
  };

  struct State {
    ENGINE_RECORD(State)

    engine::Ref<engine::Collider2D> button;  // a tap counts when it hits this collider
    std::vector<engine::Ref<engine::SceneObject>> state;
    std::vector<AdditionalObj> additionalState;
    int correctState = 0;
    int currentState = 0;  // from the first active state object at start; as authored when none is
  };

  bool canPlay = false;
  bool fadeBetweenStates = false;
  float fadeDuration = 0.5f;
  std::vector<State> obj;
  KvEventSystem onClick;  // at every tap on an item
  KvEventSystem onFinish;
  bool canClick = true;  // no change is playing out (clear for good after the win)

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Advances item `id` to its next state.
  void Change(int id);
  // The cross-fade from the objects of the old state to those of the new, then Check(id).
  engine::Routine Fade(std::vector<engine::Ref<engine::SceneObject>> toInactive,
                       std::vector<engine::Ref<engine::SceneObject>> toActivate, int id);
  // After a change of item `id`: the win test when it is now right, taps again otherwise.
  void Check(int id);
  void WinCheck();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // A cross-fade cut short lands: the old state's objects hidden, the new one's shown in full;
  // a board that has not finished takes taps again.
  void ClearBusyLatches() override;

 private:
  // The objects of state `index` of `item` (its additional ones with them when their counts agree).
  static std::vector<engine::Ref<engine::SceneObject>> ObjectsOf(const State& item, int index);

  struct PendingFade {
    bool running = false;
    std::vector<engine::Ref<engine::SceneObject>> hide, show;
  };
  PendingFade fade_;
};
