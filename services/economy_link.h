#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/platform/date_time.h"
#include "services/ad_placement_settings.h"

namespace engine {
class Asset;
}

// What the outside services use of the economy (wallet, shop items, reward bundles, offers, spin
// wheel), and their only way to it: services/ includes nothing of the economy, which installs its
// own form of this link when the game starts. Items and bundles travel as the assets they are;
// the economy reads them. The bodies here are the answers of a game without an economy.
class EconomyLink {
 public:
  // A shop item's kinds that the services tell apart (the economy's item type numbers).
  enum class ItemType : int32_t { Coins = 0, Hints = 1, Skips = 2, Other = -1 };

  struct Wallet {
    int32_t coinsBalance = 0;
    int32_t hintsBalance = 0;
    bool adsAreRemoved = false;
  };
  // One entry of a reward bundle: its kind (the economy's numbers: coins 0, hints 1, skips 2) and
  // amount.
  struct Reward {
    int32_t itemType = 0;
    int32_t amount = 0;
  };
  // What the banner-off offer reads of its remove-ads-for-hours item.
  struct BannerOffItem {
    bool enabled = false;
    // Hours the banner stays off.
    float durationOfTurnOff = 0;
  };

  virtual ~EconomyLink() = default;

  // The installed link, or the economy-less answers when none is installed.
  static EconomyLink& Get();
  // Installs `link` (null: none) and returns the one it replaces.
  static EconomyLink* Install(EconomyLink* link);

  // The economy manager exists.
  virtual bool HasEconomy() const { return false; }
  // The player bought the removal of ads at this location.
  virtual bool DidUserRemoveAds(AdPlacementSettings::Location /*location*/) const { return false; }
  // Grants a shop item by its type.
  virtual void ItemPurchased(engine::Asset* /*item*/) {}
  // Buys a shop item (for video: asks for the video and answers false).
  virtual bool PurchaseItem(engine::Asset* /*item*/) { return false; }
  // The kind of a shop item; absent when it is no shop item.
  virtual std::optional<ItemType> ItemTypeOf(const engine::Asset* /*item*/) const { return std::nullopt; }

  // The economy manager's wallet; absent without one.
  virtual std::optional<Wallet> wallet() const { return std::nullopt; }
  // Loads the stored wallet (or its first values) and stores it; false without a wallet.
  virtual bool LoadInventory() { return false; }

  // When the next free spin of the wheel is due; absent without the wheel's controller.
  virtual std::optional<engine::DateTime> TimeOfNextFreeSpin() const { return std::nullopt; }
  // The wheel's dialog is showing; and its spin again after a watched video.
  virtual bool IsSpinDialogActive() const { return false; }
  virtual void VideoWatchedForSpinAgain() {}

  // Restores the timed special offers; false without the offers' controller.
  virtual bool SetUpSpecialOffer() { return false; }

  // A reward bundle's entries; absent when the asset is no bundle.
  virtual std::optional<std::vector<Reward>> RewardsOf(const engine::Asset* /*bundle*/) const { return std::nullopt; }
  // A remove-ads-for-hours item; absent when the asset is none.
  virtual std::optional<BannerOffItem> BannerOffItemOf(const engine::Asset* /*item*/) const { return std::nullopt; }
  // The ad-removal item the store offers now; null when it offers none.
  virtual engine::Asset* AdRemovalItem() const { return nullptr; }
};
