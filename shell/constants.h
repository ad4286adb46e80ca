#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// The shared switches of the game (only the static values are used).
class Constants : public engine::Component {
  ENGINE_TYPE(Constants, engine::Component)

 public:
  // True while the loading screen is up.
  static inline bool loadingActive = false;
};
