#pragma once

#include <cstdint>
#include <string>

#include "economy/purchasable_item.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/registry.h"

// A balance text: shows one balance of the wallet on the rich text of its object and counts up
// or down to each new value, one step per frame at most, no faster than `refreshTime`.
class TrackInventoryBalance : public engine::Component {
  ENGINE_TYPE(TrackInventoryBalance, engine::Component)

 public:
  // The next balance change is shown at once; set when the component is enabled.
  bool trackInstant = false;
  // Seconds that must pass between two count steps.
  float refreshTime = 0.01f;
  // Game time of the last count step.
  float timeOfLastRefresh = 0;
  std::string prefix;
  std::string sufix;
  // The value shown; -1 while none is shown.
  int32_t balance = -1;
  int32_t newBalance = -1;
  // Coins, Hints (paid hints) or Skips.
  Economy::Items::PurchasableItem::ItemType itemType = Economy::Items::PurchasableItem::ItemType::Coins;
  bool animateBalance = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Takes the wallet's balance: shown at once the first time, counted to afterwards.
  void BalanceChanged();
  // Listens to the balance-changed event, once the economy manager exists (else again 0.1 s later).
  void SetListener();
  void SetText(std::string text);

  // The count step for the gap between the shown and the new value.
  static int StepFor(int gap);

 private:
  engine::ListenerId listener_ = 0;
};
