#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// The failed-purchase dialog: when it closes, the player goes on from where the offer was opened.
class PurchaseFailedDialog : public engine::Component {
  ENGINE_TYPE(PurchaseFailedDialog, engine::Component)

 public:
  void OnDisable() override;
};
