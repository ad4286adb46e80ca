#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// The level-done dialog.
class LevelDoneDialog : public engine::Component {
  ENGINE_TYPE(LevelDoneDialog, engine::Component)

 public:
  enum class LevelDoneState : int32_t {
    // Completed for the first time (a skipped level completed on a replay included).
    FirstTime = 0,
    Skipped = 1,
    // Completed again.
    NthTime = 2,
  };

  static inline engine::Ref<LevelDoneDialog> instance;
  // The outcome of the level just ended; set by the level asset before the dialog opens.
  static inline LevelDoneState levelDoneState = LevelDoneState::FirstTime;

  void Awake() override;
  void OnDestroy() override;
};
