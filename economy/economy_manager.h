#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "economy/purchasable_item.h"
#include "economy/rewardable_item.h"
#include "economy/user_inventory.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "services/ad_placement_settings.h"

namespace Economy {

// The one entry through which the game buys items, grants bought items and reward bundles and
// spends hints and skips; raises the balance-changed event after it changes the wallet.
class EconomyManager : public engine::Component {
  ENGINE_TYPE(EconomyManager, engine::Component)

 public:
  static constexpr const char* kZeroAllKeys[2] = {"zero_all_1_log", "zero_all_2_log"};
  static constexpr const char* kZeroSkipsKeys[2] = {"zero_skips_1_log", "zero_skips_2_log"};
  static constexpr const char* kZeroHintsKeys[2] = {"zero_hints_1_log", "zero_hints_2_log"};
  static constexpr const char* kZeroCoinsKeys[2] = {"zero_coins_1_log", "zero_coins_2_log"};

  static inline engine::Ref<EconomyManager> instance;
  // The balance-changed event; made anew when the manager wakes (earlier listeners are dropped).
  static inline engine::EventList<> refreshInventory;

  engine::Ref<Inventory::UserInventory> inventory;
  // The ad placements that the wallet's `adsAreRemoved` switches off.
  std::vector<AdPlacementSettings::Location> removedLocations;
  // Spent on the current level.
  int32_t numberOfMinigameSkipsOnLevel = 0;
  int32_t numberOfHintsOnLevel = 0;
  int32_t numberOfSkipsOnLevel = 0;

  void Awake() override;
  // Raises the balance-changed event once, so displays that registered show the balances.
  void Start() override;
  void OnDestroy() override;

  // For coins: true when paid and granted. For a video: asks the ad manager for one at the item
  // type's location (the grant comes later through ItemPurchased) and answers false. An item that
  // could not be granted (refused content, an item type naming no grant, an offer no controller
  // holds) is refused before anything is paid (logged). A store item is not sold (no store is
  // part of the build). Any other purchase type, or an item type without a video location, is
  // refused (false).
  bool PurchaseItem(Items::PurchasableItem* item);
  // Grants a bought item by its type, then raises the balance-changed event. A special offer's
  // rewards are granted here, before its purchase dialog shows them, and the offer is ended. An
  // unknown type throws std::out_of_range and grants nothing; a refused item grants nothing.
  void ItemPurchased(Items::PurchasableItem* item);
  // Adds each entry of the bundle by its kind (each add saves the wallet), then raises the
  // balance-changed event. An entry of an unknown kind throws std::out_of_range; the entries
  // before it stay granted.
  void RewardItem(Rewards::RewardableItem* item);
  // Coins, hints or skips by the item's amount, or a special offer's rewards; other types add
  // nothing. Then the balance-changed event.
  void AddToInventoryFromDialog(Items::PurchasableItem* item);
  // One hint, free hints first; counted on this level. The balance-changed event follows a
  // successful spend; without a hint nothing changes.
  void SpendHint();
  // One skip, counted on this level (as a minigame skip too with `minigame`); the balance-changed
  // event follows. Without a skip nothing changes.
  void SpendSkip(bool minigame);

  // Coins, paid hints or skips; any other type throws std::out_of_range.
  bool HasBalance(Items::PurchasableItem::ItemType type, int num);
  bool HasFreeHints(int num);
  // Coins, paid hints or skips; 0 for every other item type.
  int GetBalance(Items::PurchasableItem::ItemType itemType) const;
  // The wallet says ads were removed and the placement is one they switch off.
  bool DidUserRemoveAds(AdPlacementSettings::Location location);
  // Per-level reset of the spent counters (every level load).
  void Setup();
  int GetNumberOfHintsOnLevel() const { return numberOfHintsOnLevel; }
  int GetNumberOfSkipsOnLevel() const { return numberOfSkipsOnLevel; }
  int GetNumberOfMinigameSkipsOnLevel() const { return numberOfMinigameSkipsOnLevel; }
  // One-time markers when the paid balances run out.
  void CheckInventoryForZeroLogs();
  void LogEarnVirtualCurrencyPurchase(Items::PurchasableItem* /*item*/) {}
  void LogEarnVirtualCurrencyReward(Rewards::RewardableItem* /*item*/) {}

  // The rewarded-video placement that sells an item type; none for special offers and durable
  // purchases.
  static std::optional<AdPlacementSettings::Location> VideoLocation(Items::PurchasableItem::ItemType type);

 private:
  // Whether a purchase of the item can be granted; `why` says why not.
  bool Grantable(const Items::PurchasableItem& item, std::string* why) const;
  // The wallet; null (logged) when none is set. Its operations load it themselves.
  Inventory::UserInventory* Wallet() const;
  // The wallet loaded, for reading its fields.
  const Inventory::UserInventory* LoadedWallet() const;
  // Adds the entries of a reward list in order. Another kind than coins, hints and skips is passed
  // over, or with `strict` throws std::out_of_range (the entries before it stay added).
  static void AddRewards(Inventory::UserInventory& wallet, const std::vector<Rewards::RewardableItem::OneReward>& rewards,
                         bool strict);
};

}  // namespace Economy
