/*
 * Adds a check of the rewards to the checks of a purchasable item, and registers the offer's
 * fields under their names.
 */
#include "economy/offer_item.h"

#include "engine/core/registration.h"

namespace Economy::Items {

bool SpecialOfferItem::Check(std::string* why) const {
  // The rewards are looked at only when the base check passes, so they cannot overwrite its `why`.
  return PurchasableItem::Check(why) && Economy::Rewards::RewardableItem::RewardsAccepted(rewards, why);
}

}  // namespace Economy::Items

using Economy::Items::SpecialOfferItem;

ENGINE_REGISTER_TYPE(Economy::Items::SpecialOfferItem) {
  t.Field("rewards", &SpecialOfferItem::rewards);
  t.Field("duration", &SpecialOfferItem::duration);
  t.Field("activateOnLevel", &SpecialOfferItem::activateOnLevel);
  t.Field("active", &SpecialOfferItem::active);
  t.Field("offerNorAvailableForXHours", &SpecialOfferItem::offerNorAvailableForXHours);
  t.Field("maxActivationCount", &SpecialOfferItem::maxActivationCount);
  t.Field("oldPrice", &SpecialOfferItem::oldPrice);
}
