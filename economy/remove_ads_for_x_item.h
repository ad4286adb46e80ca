#pragma once

#include "economy/purchasable_item.h"
#include "engine/core/registry.h"
#include "services/ad_unit_id.h"

namespace Economy::Items {

// The remove-banner offer's item: the banner stays off for a number of hours.
class RemoveAdsForXItem : public PurchasableItem {
  ENGINE_TYPE(RemoveAdsForXItem, PurchasableItem)

 public:
  AdUnitId::AdType adTypeToTurnOff = AdUnitId::AdType::Banner;
  // Hours the banner stays off.
  float durationOfTurnOff = 0;
};

}  // namespace Economy::Items
