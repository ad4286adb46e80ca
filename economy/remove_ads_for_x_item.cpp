/*
 * Registers the two fields this item adds to PurchasableItem, so that content can set them.
 */
#include "economy/remove_ads_for_x_item.h"

#include "engine/core/registration.h"

using Economy::Items::RemoveAdsForXItem;

ENGINE_REGISTER_TYPE(Economy::Items::RemoveAdsForXItem) {
  t.Field("adTypeToTurnOff", &RemoveAdsForXItem::adTypeToTurnOff);
  t.Field("durationOfTurnOff", &RemoveAdsForXItem::durationOfTurnOff);
}
