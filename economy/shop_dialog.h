#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/registry.h"

// A shop screen (main, coin, hint or skip shop). While it is open the back key closes the shops,
// the hint hand is held back and "spinWheel" holds 0; opening it starts the outside services if
// they have not started yet this launch.
class ShopDialog : public engine::Component {
  ENGINE_TYPE(ShopDialog, engine::Component)

 public:
  static constexpr const char* kSpinWheelKey = "spinWheel";

  void OnEnable() override;
  void OnDisable() override;

  // Closes every shop and returns to the screen that opened the shop.
  void CloseShop();

 private:
  engine::ListenerId backListener_ = 0;
};
