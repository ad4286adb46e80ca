#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

// Hands the time scale over while a social overlay covers the game (no social kit is part of
// the game; nothing calls it).
class FacebookController : public engine::Component {
  ENGINE_TYPE(FacebookController, engine::Component)

 public:
  static inline engine::Ref<FacebookController> instance;

  // The time scale saved while the game is hidden.
  float tempTimescale = 1;

  void Awake() override;
  void OnDestroy() override;

  // The overlay's hide callback: hidden stops the game's clock, shown gives it back.
  void OnHideUnity(bool isGameShown);
  void InitCallback();
  engine::Routine WaitThenInitFB();
};
