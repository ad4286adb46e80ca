/*
 * Fills a hint card and reacts to its clicks, leaving the work to the templates and functions in
 * `economy_ui`. SetCard shows the item, CardClicked buys it, and the divider methods are called by
 * the sorting code as it places the card. The registration at the end makes fields and methods
 * known to the engine by name.
 */
#include "economy/hints_shop_card.h"

#include "economy/economy_ui.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/platform/host_bridge.h"

// The template reads the card's members by name (`cardTitle`, `priceText`, `videoParts` and so
// on), so renaming one here breaks the build there.
void HintsShopCard::SetCard() { economy_ui::SetCountCard(*this); }

void HintsShopCard::CardClicked() {
  economy_ui::BuyInCountShop(purchasableItem.get(), "KUPI U HINTS SHOP-u : ", DialogIDs::HintsShopDialog,
                             SoundItem::Shop_Hint_Buy);
}

// Buys nothing: the player gets a toast, and only when a text for it is assigned.
void HintsShopCard::InactiveCardClicked() {
  engine::Debug::Log("SHOP HINTS INACTIVE CARD CLICKED");
  if (NoAvailableAdText) engine::Host::ToastMessage(NoAvailableAdText->textData);
}

// SwitchDivider treats a type other than `left` as the right divider.
void HintsShopCard::EnableDivider(DividerType type) { economy_ui::SwitchDivider(*this, type, true); }
void HintsShopCard::DisableDivider(DividerType type) { economy_ui::SwitchDivider(*this, type, false); }

ENGINE_REGISTER_ENUM(HintsShopCard::DividerType, {"left", HintsShopCard::DividerType::left},
                     {"right", HintsShopCard::DividerType::right})

ENGINE_REGISTER_TYPE(HintsShopCard) {
  t.Field("purchasableItem", &HintsShopCard::purchasableItem);
  t.Field("cardTitle", &HintsShopCard::cardTitle);
  t.Field("cardNameText", &HintsShopCard::cardNameText);
  t.Field("rewardText", &HintsShopCard::rewardText);
  t.Field("priceText", &HintsShopCard::priceText);
  t.Field("videoParts", &HintsShopCard::videoParts);
  t.Field("coinsParts", &HintsShopCard::coinsParts);
  t.Field("specialOfferParts", &HintsShopCard::specialOfferParts);
  t.Field("isBook", &HintsShopCard::isBook);
  t.Field("NoAvailableAdText", &HintsShopCard::NoAvailableAdText);
  t.Field("divider_l", &HintsShopCard::divider_l);
  t.Field("divider_r", &HintsShopCard::divider_r);
  t.Method("SetCard", &HintsShopCard::SetCard);
  t.Method("CardClicked", &HintsShopCard::CardClicked);
  t.Method("InactiveCardClicked", &HintsShopCard::InactiveCardClicked);
  t.Method("EnableDivider", &HintsShopCard::EnableDivider);
  t.Method("DisableDivider", &HintsShopCard::DisableDivider);
}
