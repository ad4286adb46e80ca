#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "economy/purchasable_item.h"
#include "economy/rewardable_item.h"
#include "engine/core/registry.h"

namespace Economy::Items {

// A timed offer: a bundle of rewards sold or granted as one item.
class SpecialOfferItem : public PurchasableItem {
  ENGINE_TYPE(SpecialOfferItem, PurchasableItem)

 public:
  std::vector<Economy::Rewards::RewardableItem::OneReward> rewards;
  // Seconds an activated offer stays on.
  float duration = 0;
  // The level number (from 1) from which the offer may activate.
  int32_t activateOnLevel = 0;
  // The offer is on now (run-time state).
  bool active = false;
  // Hours after an offer ends during which it cannot activate again.
  double offerNorAvailableForXHours = 0;
  int32_t maxActivationCount = 0;
  std::string oldPrice;

  // Also its rewards: kinds the wallet knows, amounts at least 0.
  bool Check(std::string* why) const override;
};

}  // namespace Economy::Items
