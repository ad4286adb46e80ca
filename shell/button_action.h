#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/registry.h"

// The designer-wired dialog button.
class ButtonAction : public engine::Component {
  ENGINE_TYPE(ButtonAction, engine::Component)

 public:
  // Where a shop was opened from, so that closing it returns there.
  enum class ShopOpenedFrom : int32_t {
    MainMenu = 0,
    GamePlay = 1,
    LastOpenedDialog = 2,
  };
};
