#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Marks the pause screen.
class PauseDialog : public engine::Component {
  ENGINE_TYPE(PauseDialog, engine::Component)
};
