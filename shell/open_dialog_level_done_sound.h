#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// On the level-done dialog: the opening fanfare.
class OpenDialogLevelDoneSound : public engine::Component {
  ENGINE_TYPE(OpenDialogLevelDoneSound, engine::Component)

 public:
  void OnEnable() override;
};
