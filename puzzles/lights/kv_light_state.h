#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/physics/collider_2d.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "presentation/kv_sprite_fader.h"

// A chain of mirrors passing a light along: each mirror cycles through its states when tapped,
// and the light segment behind mirror k shines only when the segment before it shines and
// mirror k - 1 is in its correct state. A tap re-runs the light from the tapped mirror onward,
// each later segment after the fade-in of the one before it, with the game's input locked until
// the run ends. Solved when the last segment shines and the last mirror is correct; the board
// then stays closed and reports once per play: onFinish, then the host hears the marker on this
// object. Closed mid-run, the board gives the lock back and takes taps again when it reopens.
class KvLightState : public MiniGameInputController {
  ENGINE_TYPE(KvLightState, MiniGameInputController)

 public:
  // One look of a mirror: its picture and the light segment shown with it.
  struct State {
    ENGINE_RECORD(State)

    engine::Ref<KvSpriteFader> mirror;
    engine::Ref<KvSpriteFader> light;
  };

  struct Light {
    ENGINE_RECORD(Light)

    engine::Ref<engine::Collider2D> lightButton;  // a press on it taps this mirror
    int correctState = 0;
    int currentState = 0;
    bool isActive = false;  // this mirror's segment shines
    std::vector<State> state;  // in tap order

    bool IsCorrect() const { return currentState == correctState; }
    // Fades the current state's segment in or out from its current alpha; nothing when the
    // segment already is so.
    void ActivateLight(bool activate);
    // Fades the current state's picture in or out from its current alpha.
    void ActivateMirror(bool fadeIn) const;
    // The current state's look, or null outside the list.
    const State* Current() const;
  };

  bool canPlay = true;
  std::vector<Light> light;  // in chain order
  KvEventSystem onFinish;
  KvEventSystem onMirrorClick;
  bool canClick = true;  // false while the light runs, and after the solve

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Lights the first mirror's segment.
  void LightFirst();
  // The light run after a tap on mirror `id`.
  engine::Routine NextLightState(int id);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // A run cut short: the board takes taps again, unless it is solved.
  void ClearBusyLatches() override {
    if (!finished()) canClick = true;
  }
};
