/*
 * Gives the skip shop's card its behaviour by handing itself, or its item, to the shared
 * economy_ui helpers, so the rules of layout and buying are kept there and not here. Enabling the
 * card runs SetCard, a click on it is handled by CardClicked, and the registration at the end ties
 * fields and methods to their names.
 */
#include "economy/skips_shop_card.h"

#include "economy/economy_ui.h"
#include "engine/core/registration.h"

void SkipsShopCard::SetCard() { economy_ui::SetCountCard(*this); }

// The dialog id and the sound are what make this purchase the skip shop's own.
void SkipsShopCard::CardClicked() {
  economy_ui::BuyInCountShop(purchasableItem.get(), "KUPI U SKIPS SHOP-u : ", DialogIDs::SkipsShopDialog,
                             SoundItem::Shop_Skip_Buy);
}

// The last argument alone tells switching on from switching off.
void SkipsShopCard::EnableDivider(DividerType type) { economy_ui::SwitchDivider(*this, type, true); }
void SkipsShopCard::DisableDivider(DividerType type) { economy_ui::SwitchDivider(*this, type, false); }

ENGINE_REGISTER_ENUM(SkipsShopCard::DividerType, {"left", SkipsShopCard::DividerType::left},
                     {"right", SkipsShopCard::DividerType::right})

ENGINE_REGISTER_TYPE(SkipsShopCard) {
  t.Field("purchasableItem", &SkipsShopCard::purchasableItem);
  t.Field("cardTitle", &SkipsShopCard::cardTitle);
  t.Field("cardNameText", &SkipsShopCard::cardNameText);
  t.Field("rewardText", &SkipsShopCard::rewardText);
  t.Field("priceText", &SkipsShopCard::priceText);
  t.Field("videoParts", &SkipsShopCard::videoParts);
  t.Field("coinsParts", &SkipsShopCard::coinsParts);
  t.Field("specialOfferParts", &SkipsShopCard::specialOfferParts);
  t.Field("isBook", &SkipsShopCard::isBook);
  t.Field("divider_l", &SkipsShopCard::divider_l);
  t.Field("divider_r", &SkipsShopCard::divider_r);
  t.Method("SetCard", &SkipsShopCard::SetCard);
  t.Method("CardClicked", &SkipsShopCard::CardClicked);
  t.Method("EnableDivider", &SkipsShopCard::EnableDivider);
  t.Method("DisableDivider", &SkipsShopCard::DisableDivider);
}
