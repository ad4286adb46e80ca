/*
 * Carries calls from the outside services to the economy and hands back plain copies of its data.
 * Calls that need the manager, the wheel or the offers look up the current instance anew, so they
 * also work before one exists or after it is gone, answering false or nothing. Assets arrive
 * untyped and are cast to the kind a call needs. One static object is installed as the link during
 * static initialisation.
 */
#include "economy/economy_services_link.h"

#include "economy/economy_manager.h"
#include "economy/offer_controller.h"
#include "economy/purchasable_item.h"
#include "economy/remove_ads_for_x_item.h"
#include "economy/rewardable_item.h"
#include "economy/spin_the_wheel_controller.h"
#include "economy/spin_the_wheel_dialog.h"
#include "economy/user_inventory.h"
#include "engine/core/log.h"

using Economy::EconomyManager;
using Economy::Items::PurchasableItem;

namespace {

// The item as a shop item; a present asset of another kind is logged for `who`.
PurchasableItem* AsShopItem(engine::Asset* item, const char* who) {
  // Null passes without a log. Callers get null in both cases and have to test `item` itself to
  // tell a missing asset from one of the wrong kind.
  if (!item) return nullptr;
  auto* shopItem = dynamic_cast<PurchasableItem*>(item);
  if (!shopItem)
    engine::Debug::LogError(std::string("EconomyServicesLink.") + who + ": " + engine::Debug::Excerpt(item->name()) +
                            " is no shop item");
  return shopItem;
}

}  // namespace

bool EconomyServicesLink::HasEconomy() const { return bool(EconomyManager::instance); }

bool EconomyServicesLink::DidUserRemoveAds(AdPlacementSettings::Location location) const {
  EconomyManager* economy = EconomyManager::instance.get();
  // Without a manager ads count as not removed.
  return economy && economy->DidUserRemoveAds(location);
}

void EconomyServicesLink::ItemPurchased(engine::Asset* item) {
  EconomyManager* economy = EconomyManager::instance.get();
  if (!economy) {
    engine::Debug::LogError("EconomyServicesLink: no economy manager; nothing is granted");
    return;
  }
  PurchasableItem* shopItem = AsShopItem(item, "ItemPurchased");
  // Stops an asset of the wrong kind; a null item goes on to the manager.
  if (item && !shopItem) return;
  economy->ItemPurchased(shopItem);
}

// False does not always mean failure: a video purchase also answers false, as its grant comes
// later.
bool EconomyServicesLink::PurchaseItem(engine::Asset* item) {
  EconomyManager* economy = EconomyManager::instance.get();
  if (!economy) {
    engine::Debug::LogError("EconomyServicesLink: no economy manager; nothing is bought");
    return false;
  }
  PurchasableItem* shopItem = AsShopItem(item, "PurchaseItem");
  if (item && !shopItem) return false;
  return economy->PurchaseItem(shopItem);
}

// A null asset fails the cast too and gives no type. Offers, timed ad removal and durable
// purchases all become Other.
std::optional<EconomyLink::ItemType> EconomyServicesLink::ItemTypeOf(const engine::Asset* item) const {
  const auto* shopItem = dynamic_cast<const PurchasableItem*>(item);
  if (!shopItem) return std::nullopt;
  switch (shopItem->itemType) {
    case PurchasableItem::ItemType::Coins: return ItemType::Coins;
    case PurchasableItem::ItemType::Hints: return ItemType::Hints;
    case PurchasableItem::ItemType::Skips: return ItemType::Skips;
    default: return ItemType::Other;
  }
}

std::optional<EconomyLink::Wallet> EconomyServicesLink::wallet() const {
  const EconomyManager* economy = EconomyManager::instance.get();
  Economy::Inventory::UserInventory* inventory = economy ? economy->inventory.get() : nullptr;
  if (!inventory) return std::nullopt;
  // Loaded before the fields are read, so the copy does not show balances from before loading.
  inventory->LoadInventory();
  return Wallet{inventory->coinsBalance, inventory->hintsBalance, inventory->adsAreRemoved};
}

// True means that a wallet was there to load, not that saved data was found.
bool EconomyServicesLink::LoadInventory() {
  const EconomyManager* economy = EconomyManager::instance.get();
  Economy::Inventory::UserInventory* inventory = economy ? economy->inventory.get() : nullptr;
  if (!inventory) return false;
  inventory->LoadInventory();
  return true;
}

std::optional<engine::DateTime> EconomyServicesLink::TimeOfNextFreeSpin() const {
  if (const SpinTheWheelController* wheel = SpinTheWheelController::instance.get())
    return wheel->GetTimeOfNextAvailableFreeSpin();
  return std::nullopt;
}

bool EconomyServicesLink::IsSpinDialogActive() const {
  const SpinTheWheelDialog* wheel = SpinTheWheelDialog::instance.get();
  return wheel && wheel->dialogActive;
}

void EconomyServicesLink::VideoWatchedForSpinAgain() {
  if (SpinTheWheelDialog* wheel = SpinTheWheelDialog::instance.get()) wheel->VideoWatchedForSpinAgain();
}

// True tells that a controller ran its set-up, not that an offer came of it.
bool EconomyServicesLink::SetUpSpecialOffer() {
  SpecialOfferController* offers = SpecialOfferController::instance.get();
  if (!offers) return false;
  offers->SetUpSpecialOffer();
  return true;
}

// An empty bundle gives an empty list, while another kind of asset gives no list at all. The kind
// is passed as its number.
std::optional<std::vector<EconomyLink::Reward>> EconomyServicesLink::RewardsOf(const engine::Asset* bundle) const {
  const auto* rewards = dynamic_cast<const Economy::Rewards::RewardableItem*>(bundle);
  if (!rewards) return std::nullopt;
  std::vector<Reward> out;
  for (const auto& r : rewards->rewards) out.push_back({int32_t(r.itemType), r.amount});
  return out;
}

std::optional<EconomyLink::BannerOffItem> EconomyServicesLink::BannerOffItemOf(const engine::Asset* item) const {
  const auto* offer = dynamic_cast<const Economy::Items::RemoveAdsForXItem*>(item);
  if (!offer) return std::nullopt;
  return BannerOffItem{offer->enabled, offer->durationOfTurnOff};
}

namespace {
// Has to stand above the line that installs it: statics of one source file are initialised in
// order of definition.
EconomyServicesLink economyServicesLink;
// The bool exists for its initialiser, which runs Install at start-up; the comma expression
// discards that call's result and yields true.
[[maybe_unused]] const bool economyServicesLinkInstalled = (EconomyLink::Install(&economyServicesLink), true);
}  // namespace
