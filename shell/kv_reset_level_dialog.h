#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// The restart-level screen.
class KvResetLevelDialog : public engine::Component {
  ENGINE_TYPE(KvResetLevelDialog, engine::Component)

 public:
  // Restarts the level being played.
  void ResetLevel();
};
