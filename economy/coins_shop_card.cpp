/*
 * Fills one coin shop card from its item and turns its clicks into purchases. SetCard runs on each
 * enable and copies the item's values into the labels, so a change to the item needs another
 * SetCard to be seen. CardClicked hands the same item to the economy manager, which decides
 * whether anything is paid or granted.
 */
#include "economy/coins_shop_card.h"

#include <string>

#include "economy/economy_manager.h"
#include "economy/economy_ui.h"
#include "economy/offer_controller.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/platform/host_bridge.h"

using Economy::Items::PurchasableItem;

void CoinsShopCard::SetCard() {
  const PurchasableItem* item = economy_ui::SetTitleAndGetItem(*this);
  // Without an item the amount, price and ribbons stay as they were.
  if (!item) return;
  if (item->purchaseType == PurchasableItem::PurchaseType::ForVideo)
    economy_ui::SetShown(videoParts, true);
  else if (item->purchaseType == PurchasableItem::PurchaseType::ForCoins ||
           item->purchaseType == PurchasableItem::PurchaseType::InStore)
    economy_ui::SetText(priceText, item->priceText);  // a store sets a store item's price text
  economy_ui::SetText(rewardText, std::to_string(item->amount));
  // All ribbons go off first, because the card may have been set before with other flags.
  for (const engine::Ref<engine::SceneObject>& ribbon : ribbons) economy_ui::SetShown(ribbon, false);
  // The first true flag wins: with bestValue and specialOffer both set, `shown` is 1 and the third
  // ribbon stays hidden. With no flag it is -1.
  const int shown = item->mostPopular ? 0 : item->bestValue ? 1 : item->specialOffer ? 2 : -1;
  // A card may carry fewer ribbons than there are flags: with two ribbons, index 2 shows nothing.
  if (shown >= 0 && shown < int(ribbons.size())) economy_ui::SetShown(ribbons[shown], true);
}

void CoinsShopCard::CardClicked() {
  PurchasableItem* item = purchasableItem.get();
  if (!item) return;
  engine::Debug::Log("<color=white>SPECIAL OFFER COINS SHOP CARD CLICKED KUPI U COINS SHOP-u : " +
                     std::to_string(item->amount) + "</color>");
  // The origin is set before PurchaseItem, because a coin purchase grants the offer and raises its
  // dialog inside that call.
  if (item->itemType == PurchasableItem::ItemType::SpecialOffer)
    if (SpecialOfferController* offers = SpecialOfferController::instance.get())
      offers->specialOfferOrigin = SpecialOfferController::SpecialOfferOrigin::Shop;
  if (Economy::EconomyManager* economy = Economy::EconomyManager::instance.get()) economy->PurchaseItem(item);
}

void CoinsShopCard::InactiveCardClicked() {
  engine::Debug::Log("SHOP COINS INACTIVE CARD CLICKED");
  if (NoAvailableAdText) engine::Host::ToastMessage(NoAvailableAdText->textData);
}

void CoinsShopCard::EnableDivider(DividerType type) { economy_ui::SwitchDivider(*this, type, true); }
void CoinsShopCard::DisableDivider(DividerType type) { economy_ui::SwitchDivider(*this, type, false); }

ENGINE_REGISTER_ENUM(CoinsShopCard::DividerType, {"left", CoinsShopCard::DividerType::left},
                     {"right", CoinsShopCard::DividerType::right})

ENGINE_REGISTER_TYPE(CoinsShopCard) {
  t.Field("purchasableItem", &CoinsShopCard::purchasableItem);
  t.Field("cardTitle", &CoinsShopCard::cardTitle);
  t.Field("cardNameText", &CoinsShopCard::cardNameText);
  t.Field("rewardText", &CoinsShopCard::rewardText);
  t.Field("priceText", &CoinsShopCard::priceText);
  t.Field("ribbons", &CoinsShopCard::ribbons);
  t.Field("videoParts", &CoinsShopCard::videoParts);
  t.Field("NoAvailableAdText", &CoinsShopCard::NoAvailableAdText);
  t.Field("divider_l", &CoinsShopCard::divider_l);
  t.Field("divider_r", &CoinsShopCard::divider_r);
  t.Method("SetCard", &CoinsShopCard::SetCard);
  t.Method("CardClicked", &CoinsShopCard::CardClicked);
  t.Method("InactiveCardClicked", &CoinsShopCard::InactiveCardClicked);
  t.Method("EnableDivider", &CoinsShopCard::EnableDivider);
  t.Method("DisableDivider", &CoinsShopCard::DisableDivider);
}
