/*
 * Switches the listed special-offer cards off on each enable, skipping empty references; nothing
 * here turns one back on.
 */
#include "economy/shop_offer_availability.h"

#include "engine/core/registration.h"

void ShopSpecialOfferAvailability::OnEnable() {
  for (const engine::Ref<engine::SceneObject>& card : specialOfferCards)
    if (card) card->SetActive(false);
}

ENGINE_REGISTER_TYPE(ShopSpecialOfferAvailability) {
  t.Field("specialOfferCards", &ShopSpecialOfferAvailability::specialOfferCards);
}
