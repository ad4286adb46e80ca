/*
 * Buys, grants and spends what the wallet holds. PurchaseItem checks that an item can be granted
 * before it takes coins or plays a video; a coin purchase then goes straight on to ItemPurchased,
 * while a video purchase is handed to the ads manager. ItemPurchased grants by item type and
 * raises or closes the dialogs that belong to it. Listeners learn of changes through
 * refreshInventory, and the per-level counters run until Setup clears them.
 */
#include "economy/economy_manager.h"

#include <stdexcept>
#include <string>

#include "economy/economy_ui.h"
#include "economy/offer_controller.h"
#include "economy/offer_item.h"
#include "economy/offer_rewarded_video_dialog.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "services/ads_manager.h"
#include "services/remove_banner_for_x_controller.h"
#include "shell/constants.h"
#include "shell/level_order.h"

namespace Economy {

using engine::Debug;
using Items::PurchasableItem;
using Items::SpecialOfferItem;
using Rewards::RewardableItem;
using Location = AdPlacementSettings::Location;
using ItemType = PurchasableItem::ItemType;

namespace {

// The first free key of a marker pair gets the filler text.
void MarkPair(const char* const (&keys)[2]) {
  // The pair works as a counter that stops at two: the first call sets keys[0], the second
  // keys[1], and later calls change nothing. Only the presence of a key is tested here, not its
  // text.
  for (const char* key : keys)
    if (!engine::Preferences::HasKey(key)) {
      engine::Preferences::SetString(key, "asd");
      return;
    }
}

std::string Describe(const PurchasableItem& item) {
  return engine::EnumName(item.itemType) + " AMOUNT : " + std::to_string(item.amount);
}

}  // namespace

void EconomyManager::Awake() {
  instance = this;
  // This replaces the whole list, so a listener added before this Awake is dropped; subscribe
  // after it.
  refreshInventory = engine::EventList<>();
}

// Gives the listeners added since Awake a first call, before anything in the wallet has changed.
void EconomyManager::Start() { refreshInventory.Invoke(); }

void EconomyManager::OnDestroy() {
  if (instance == this) instance.reset();
}

// Returns null, after logging an error, when no wallet is set, so callers have to test the result.
Inventory::UserInventory* EconomyManager::Wallet() const {
  Inventory::UserInventory* wallet = inventory.get();
  if (!wallet) Debug::LogError("EconomyManager: no wallet (inventory) is set");
  return wallet;
}

// Runs LoadInventory before each read, so that GetBalance, DidUserRemoveAds and the zero check
// work on loaded balances. The result is const because these callers only read.
const Inventory::UserInventory* EconomyManager::LoadedWallet() const {
  Inventory::UserInventory* wallet = Wallet();
  if (wallet) wallet->LoadInventory();
  return wallet;
}

// SpecialOffer and DurableInApp have no video placement and give an empty result, on which
// PurchaseItem plays nothing.
std::optional<Location> EconomyManager::VideoLocation(ItemType type) {
  switch (type) {
    case ItemType::Coins: return Location::ShopItemCoins;
    case ItemType::Hints: return Location::ShopItemHints;
    case ItemType::Skips: return Location::ShopItemSkips;
    case ItemType::RemoveAdsForXTime: return Location::RemoveAdsForXHours;
    case ItemType::RVNonWatchers: return Location::NonWatchers;
    case ItemType::BckupOffer: return Location::BckupRVOffer;
    default: return std::nullopt;
  }
}

// Tells beforehand whether ItemPurchased would have something to give. `why` must not be null and
// is written only when the answer is false. The cases have to keep step with the switch in
// ItemPurchased: a type added only there is refused here and cannot be bought.
bool EconomyManager::Grantable(const PurchasableItem& item, std::string* why) const {
  if (item.Refused()) {
    *why = "its content is refused";
    return false;
  }
  switch (item.itemType) {
    case ItemType::Coins:
    case ItemType::Hints:
    case ItemType::Skips:
    case ItemType::DurableInApp:
    case ItemType::RemoveAdsForXTime: return true;
    case ItemType::SpecialOffer:
      // The type field alone is not enough: the rewards are a member of SpecialOfferItem, and
      // AddToInventoryFromDialog makes the same cast to reach them.
      if (dynamic_cast<const SpecialOfferItem*>(&item)) return true;
      *why = "it is typed SpecialOffer but is no special offer";
      return false;
    case ItemType::RVNonWatchers:
    case ItemType::BckupOffer: {
      // These two types are granted from the offer the controller holds, not from the item that
      // was clicked, so that offer has to exist.
      const SpecialOfferController* offers = SpecialOfferController::instance.get();
      const bool nonWatchers = item.itemType == ItemType::RVNonWatchers;
      if (offers && (nonWatchers ? offers->s_offer_rv_non_watchers : offers->bckup_rv_offer)) return true;
      *why = "no special-offer controller holds its offer";
      return false;
    }
  }
  *why = "its item type " + std::to_string(int(item.itemType)) + " names no grant";
  return false;
}

// True only when a coin purchase went through. A video purchase returns false even when the video
// was handed to the ads manager, so false does not mean that nothing was started.
bool EconomyManager::PurchaseItem(PurchasableItem* item) {
  if (!item) {
    Debug::LogError("EconomyManager.PurchaseItem: no item");
    return false;
  }
  // Nothing is paid, and no video played, for what could not be granted.
  auto grantable = [&] {
    std::string why;
    if (Grantable(*item, &why)) return true;
    Debug::LogError("EconomyManager.PurchaseItem: " + item->remoteConfigId + " cannot be granted (" + why +
                    "); nothing is bought");
    return false;
  };
  switch (item->purchaseType) {
    case PurchasableItem::PurchaseType::ForCoins: {
      Debug::Log("<color=white>ECONOMY MANAGER PURCHASE ITEM FOR COINS : " + Describe(*item) + "</color>");
      if (!grantable()) return false;
      Inventory::UserInventory* wallet = Wallet();
      // Without a wallet, or when the spend fails, the purchase ends before anything is granted.
      if (!wallet || !wallet->TryToSpendCoins(item->priceInCoins, item->remoteConfigId)) return false;
      ItemPurchased(item);
      // ItemPurchased raises this event too, so listeners hear it more than once for one purchase
      // and must bear the repeat.
      refreshInventory.Invoke();
      // Runs after the grant, so that it judges the final balances: a player with no hints who
      // spends the last coins on three hints gets no zero-hints mark.
      CheckInventoryForZeroLogs();
      return true;
    }
    case PurchasableItem::PurchaseType::ForVideo: {
      Debug::Log("<color=white>ECONOMY MANAGER PLAY VIDEO FOR : " + Describe(*item) + "</color>");
      const std::optional<Location> location = VideoLocation(item->itemType);
      // The placement is tested first, so a type without one returns without the error that
      // grantable() logs.
      if (!location || !grantable()) return false;
      if (AdsManager* ads = AdsManager::instance.get()) ads->PlayVideoForItem(item, *location);
      return false;
    }
    case PurchasableItem::PurchaseType::InStore:
      // Store packs show that the store is not available; nothing is granted.
      Debug::Log("EconomyManager: no store is part of this build; " + item->remoteConfigId + " is not sold");
      return false;
    default:
      Debug::LogWarning("EconomyManager.PurchaseItem: " + item->remoteConfigId + " has purchase type " +
                        std::to_string(int(item->purchaseType)) + "; refused");
      return false;
  }
}

// `strict` decides what an unknown reward kind does: RewardItem passes true and gets an exception,
// the offers pass false and skip it. Rewards are added one by one, so those before the unknown
// kind are already in the wallet when it throws.
void EconomyManager::AddRewards(Inventory::UserInventory& wallet, const std::vector<RewardableItem::OneReward>& rewards,
                                bool strict) {
  for (const RewardableItem::OneReward& reward : rewards) {
    switch (reward.itemType) {
      case RewardableItem::OneReward::ItemType::Coins: wallet.AddCoins(reward.amount); break;
      case RewardableItem::OneReward::ItemType::Hints: wallet.AddHints(reward.amount); break;
      case RewardableItem::OneReward::ItemType::Skips: wallet.AddSkips(reward.amount); break;
      default:
        if (strict) throw std::out_of_range("itemType " + std::to_string(int(reward.itemType)));
        break;
    }
  }
}

// Grants without asking for payment, so the price must be settled before the call. It is also
// registered as a method and can be reached without PurchaseItem, which is why it tests for null
// and refused items again.
void EconomyManager::ItemPurchased(PurchasableItem* item) {
  if (!item) {
    Debug::LogError("EconomyManager.ItemPurchased: no item");
    return;
  }
  if (item->Refused()) {
    Debug::LogError("EconomyManager.ItemPurchased: " + item->remoteConfigId + " is refused; nothing is granted");
    return;
  }
  Inventory::UserInventory* wallet = Wallet();
  if (!wallet) return;
  Debug::Log("<color=orange>ECONOMY MANAGER PURCHASED ITEM : " + std::to_string(item->amount) + "</color>");
  // For packs that may remove ads beside their contents, here Coins and SpecialOffer. DurableInApp
  // removes ads whatever this flag says.
  auto removeAdsWithItem = [&] {
    if (!item->removeAds) return;
    Debug::Log("<color=orange>ECONOMY MANAGER PURCHASED ITEM ADS ARE REMOVED</color>");
    wallet->SetAdsAreRemoved();
  };
  switch (item->itemType) {
    case ItemType::Coins:
      removeAdsWithItem();
      economy_ui::PlaySound(SoundItem::Shop_Coins_Buy);
      Debug::Log("<color=orange>ECONOMY MANAGER PURCHASED NON CONSUMABLE ITEM -> ADD COINS</color>");
      wallet->AddCoins(item->amount);
      break;
    case ItemType::Hints: wallet->AddHints(item->amount); break;
    case ItemType::Skips: wallet->AddSkips(item->amount); break;
    case ItemType::SpecialOffer:
      removeAdsWithItem();
      // Granted now, and the offer ended now, so that a run ending while the dialog shows it
      // neither loses the rewards nor offers the pack again.
      AddToInventoryFromDialog(item);
      if (SpecialOfferController* offers = SpecialOfferController::instance.get()) offers->DeactivateSpecialOffer(item);
      // The payload is complete before the dialog is raised: the item is set and the reward bundle
      // cleared, so a bundle left from an earlier dialog is not taken for this purchase.
      Constants::purchasableItemStatic = item;
      Constants::rewardableItemStatic.reset();
      economy_ui::RaiseShow(DialogIDs::SuccessfulPurchaseDialog);
      break;
    case ItemType::DurableInApp:
      wallet->SetAdsAreRemoved();
      Debug::Log("<color=orange>ECONOMY MANAGER PURCHASED ITEM DURABLE ADS ARE REMOVED</color>");
      Constants::purchasableItemStatic = item;
      Constants::rewardableItemStatic.reset();
      // The wallet was marked above, before this banner check, so the check runs with the ads
      // already removed.
      if (AdsManager* ads = AdsManager::instance.get()) {
        ads->HideBanner(Location::GameScreen);
        ads->CheckBanner(true);
      }
      break;
    case ItemType::RemoveAdsForXTime:
      // The wallet is not marked here: removal for a limited time is left to this controller,
      // while SetAdsAreRemoved serves the lasting kind.
      if (RemoveBannerForXController* banner = RemoveBannerForXController::instance.get()) banner->RemoveBanner();
      if (AdsManager* ads = AdsManager::instance.get()) {
        ads->HideBanner(Location::GameScreen);
        ads->CheckBanner(true);
      }
      economy_ui::HideBlur();
      economy_ui::RaiseClose(DialogIDs::OfferRemoveBanner);
      break;
    case ItemType::RVNonWatchers:
    case ItemType::BckupOffer: {
      SpecialOfferController* offers = SpecialOfferController::instance.get();
      if (!offers) break;
      const bool nonWatchers = item->itemType == ItemType::RVNonWatchers;
      SpecialOfferItem* offer = nonWatchers ? offers->s_offer_rv_non_watchers.get() : offers->bckup_rv_offer.get();
      if (!offer) break;
      // The contents come from the controller's offer; the item's own amount is not added.
      AddRewards(*wallet, offer->rewards, false);
      offers->specialOfferOrigin = SpecialOfferController::SpecialOfferOrigin::Default;
      economy_ui::HideBlur();
      economy_ui::RaiseClose(DialogIDs::SpecialOfferRewardedVideo);
      // The non-watchers offer goes on to the level order each time. The backup offer does so only
      // when its dialog type is Backup_offer_Level_Done; with another type the player stays where
      // the offer was opened.
      if (nonWatchers || SpecialOfferRewardedVideoDialog::rewardedVideoType ==
                             SpecialOfferRewardedVideoDialog::SpecialOfferRewardedVideoType::Backup_offer_Level_Done)
        if (LevelOrder* order = LevelOrder::instance.get()) order->LevelCompletedDialogClosed();
      break;
    }
    // PurchaseItem refuses such a type through Grantable, so only a direct call arrives here. The
    // exception also skips the refresh below.
    default: throw std::out_of_range("itemType " + std::to_string(int(item->itemType)));
  }
  refreshInventory.Invoke();
}

void EconomyManager::RewardItem(RewardableItem* item) {
  if (!item) {
    Debug::LogError("EconomyManager.RewardItem: no reward bundle");
    return;
  }
  if (item->Refused()) {
    Debug::LogError("EconomyManager.RewardItem: " + item->name() + " is refused; nothing is granted");
    return;
  }
  Inventory::UserInventory* wallet = Wallet();
  if (!wallet) return;
  // Strict, unlike the offers: an unknown kind in a bundle throws, and the refresh is then not
  // raised.
  AddRewards(*wallet, item->rewards, true);
  refreshInventory.Invoke();
}

// Adds only the contents, with no sound, ads flag or dialog. ItemPurchased already calls this for
// a SpecialOffer, so a second call for the same purchase would add its rewards twice.
void EconomyManager::AddToInventoryFromDialog(PurchasableItem* item) {
  if (!item || item->Refused()) return;
  Inventory::UserInventory* wallet = Wallet();
  if (!wallet) return;
  switch (item->itemType) {
    case ItemType::Coins: wallet->AddCoins(item->amount); break;
    case ItemType::Hints: wallet->AddHints(item->amount); break;
    case ItemType::Skips: wallet->AddSkips(item->amount); break;
    case ItemType::SpecialOffer:
      if (auto* offer = dynamic_cast<SpecialOfferItem*>(item))
        AddRewards(*wallet, offer->rewards, false);
      else
        Debug::LogError("EconomyManager: " + item->remoteConfigId + " is a special offer without rewards");
      break;
    // Other types have nothing to count into the wallet, yet the refresh is still raised.
    default: break;
  }
  refreshInventory.Invoke();
}

void EconomyManager::SpendHint() {
  Inventory::UserInventory* wallet = Wallet();
  if (!wallet || !wallet->TryToSpendHints(1)) return;
  // Counted only after the spend succeeded, so a failed try leaves the level's count alone.
  ++numberOfHintsOnLevel;
  CheckInventoryForZeroLogs();
  refreshInventory.Invoke();
}

void EconomyManager::SpendSkip(bool minigame) {
  Inventory::UserInventory* wallet = Wallet();
  if (!wallet || !wallet->TryToSpendSkips(1)) return;
  // A minigame skip counts in both totals: one minigame skip and one ordinary skip give 1 here and
  // 2 below.
  if (minigame) ++numberOfMinigameSkipsOnLevel;
  ++numberOfSkipsOnLevel;
  CheckInventoryForZeroLogs();
  refreshInventory.Invoke();
}

bool EconomyManager::HasBalance(ItemType type, int num) {
  Inventory::UserInventory* wallet = Wallet();
  switch (type) {
    case ItemType::Coins: return wallet && wallet->HasCoins(num);
    case ItemType::Hints: return wallet && wallet->HasHints(num);
    case ItemType::Skips: return wallet && wallet->HasSkips(num);
    // Any other type throws, even with no wallet set, while GetBalance answers 0 for it.
    default: throw std::out_of_range("type");
  }
}

bool EconomyManager::HasFreeHints(int num) {
  Inventory::UserInventory* wallet = Wallet();
  return wallet && wallet->HasFreeHints(num);
}

int EconomyManager::GetBalance(ItemType itemType) const {
  const Inventory::UserInventory* wallet = LoadedWallet();
  if (!wallet) return 0;
  switch (itemType) {
    case ItemType::Coins: return wallet->coinsBalance;
    case ItemType::Hints: return wallet->hintsBalance;
    case ItemType::Skips: return wallet->skipsBalance;
    default: return 0;
  }
}

// Removal holds per placement: one that is not in removedLocations gives false even when the
// wallet says ads are removed. The wallet is loaded only for a listed placement.
bool EconomyManager::DidUserRemoveAds(Location location) {
  bool listed = false;
  for (Location l : removedLocations) listed = listed || l == location;
  if (!listed) return false;
  const Inventory::UserInventory* wallet = LoadedWallet();
  return wallet && wallet->adsAreRemoved;
}

// The counters are cleared nowhere else in this class, so without this call they would carry over
// into the next level.
void EconomyManager::Setup() {
  numberOfMinigameSkipsOnLevel = 0;
  numberOfHintsOnLevel = 0;
  numberOfSkipsOnLevel = 0;
}

// Each call can move the markers one step on, so two checks at zero hints fill both hint keys. It
// is therefore run once per successful spend, after the balances have changed.
void EconomyManager::CheckInventoryForZeroLogs() {
  const Inventory::UserInventory* wallet = LoadedWallet();
  if (!wallet) return;
  const bool noSkips = wallet->skipsBalance == 0;
  const bool noHints = wallet->hintsBalance == 0;
  // Few means less than one hint costs, not zero: at a price of 100, a balance of 99 counts and
  // 100 does not.
  const bool fewCoins = wallet->coinsBalance < Constants::oneHintPrice;
  if (noSkips && noHints && fewCoins) MarkPair(kZeroAllKeys);
  // Skips play no part here: a player with skips left but no hints and few coins still triggers
  // the offer.
  if (noHints && fewCoins)
    if (SpecialOfferController* offers = SpecialOfferController::instance.get()) offers->ZeroCoinsHints();
  // The single marks do not exclude the combined one: when all three run low, all four pairs
  // advance in the same call.
  if (noSkips) MarkPair(kZeroSkipsKeys);
  if (noHints) MarkPair(kZeroHintsKeys);
  if (fewCoins) MarkPair(kZeroCoinsKeys);
}

}  // namespace Economy

using Economy::EconomyManager;

ENGINE_REGISTER_TYPE(Economy::EconomyManager) {
  t.Field("inventory", &EconomyManager::inventory);
  t.Field("removedLocations", &EconomyManager::removedLocations);
  t.Field("numberOfMinigameSkipsOnLevel", &EconomyManager::numberOfMinigameSkipsOnLevel);
  t.Field("numberOfHintsOnLevel", &EconomyManager::numberOfHintsOnLevel);
  t.Field("numberOfSkipsOnLevel", &EconomyManager::numberOfSkipsOnLevel);
  t.Method("PurchaseItem", &EconomyManager::PurchaseItem);
  t.Method("ItemPurchased", &EconomyManager::ItemPurchased);
  t.Method("RewardItem", &EconomyManager::RewardItem);
  t.Method("AddToInventoryFromDialog", &EconomyManager::AddToInventoryFromDialog);
  t.Method("SpendHint", &EconomyManager::SpendHint);
  t.Method("SpendSkip", &EconomyManager::SpendSkip);
  t.Method("HasBalance", &EconomyManager::HasBalance);
  t.Method("HasFreeHints", &EconomyManager::HasFreeHints);
  t.Method("GetBalance", &EconomyManager::GetBalance);
  t.Method("DidUserRemoveAds", &EconomyManager::DidUserRemoveAds);
  t.Method("Setup", &EconomyManager::Setup);
  t.Method("GetNumberOfHintsOnLevel", &EconomyManager::GetNumberOfHintsOnLevel);
  t.Method("GetNumberOfSkipsOnLevel", &EconomyManager::GetNumberOfSkipsOnLevel);
  t.Method("GetNumberOfMinigameSkipsOnLevel", &EconomyManager::GetNumberOfMinigameSkipsOnLevel);
  t.Method("CheckInventoryForZeroLogs", &EconomyManager::CheckInventoryForZeroLogs);
}
