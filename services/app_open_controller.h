#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Decides, when the application comes back from the background, whether an app-open ad would be
// due: not on a tutorial level, not after the game itself sent the player out (a store page, an
// ad), not after less than 120 s away. No ad is shown from here.
class AppOpenController : public engine::Component {
  ENGINE_TYPE(AppOpenController, engine::Component)

 public:
  static constexpr float kSecondsAway = 120;

  // The next return from the background is one the game caused.
  static inline bool skipNextAppOpenOnResume = false;
  // Real-time seconds since start-up when the application paused.
  float timeOfLeave = 0;

  void OnApplicationPause(bool paused) override;
};
