#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "presentation/kv_sprite_fader.h"

// Tap counters: each tap object has a row of lamps; each tap on it changes its next lamp to the
// tapped look, and the tap after the last lamp restores the whole row and counts from 0 again
// (a row of n lamps counts 0, 1, .., n, 0, ..). Solved when every object's count is its correct
// amount: the lamps may return to their untapped look, each object's onCorrect fires, then
// onFinish, then the host hears the marker on this object (once per play); the board then stays
// closed.
class KvHoldTap : public MiniGameInputController {
  ENGINE_TYPE(KvHoldTap, MiniGameInputController)

 public:
  enum class OnTapType : int32_t { FadeIn = 0, FadeOut = 1 };

  struct Hold {
    ENGINE_RECORD(Hold)

    engine::Ref<engine::SceneObject> obj;  // the tap object; a press hits its collider
    int correctTapAmount = 0;
    std::vector<engine::Ref<KvSpriteFader>> lampToFade;  // in order
    KvEventSystem onWrong;  // kept for content; not fired
    KvEventSystem onCorrect;  // fired on the solve
    int pressedNum = 0;  // taps counted, 0 .. the number of lamps
  };

  OnTapType onTap = OnTapType::FadeIn;  // what a tap does to a lamp
  bool fadeAllOnFinish = true;          // the solve returns every lamp to its untapped look
  std::vector<Hold> objToHold;
  KvEventSystem onClick;
  KvEventSystem onFinish;
  bool canClick = true;  // false during a tap and after the solve

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }

 private:
  // The lamp to its tapped (or untapped) look.
  void Fade(KvSpriteFader* lamp, bool tapped, bool startFromCurrentAlpha) const;
  void FinishCheck();
};
