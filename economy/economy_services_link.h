#pragma once

#include "services/economy_link.h"

// The economy's side of the outside services' link: the economy manager and its wallet, the shop
// items and reward bundles, the special offers and the spin wheel. Installed when the game starts.
class EconomyServicesLink : public EconomyLink {
 public:
  bool HasEconomy() const override;
  bool DidUserRemoveAds(AdPlacementSettings::Location location) const override;
  void ItemPurchased(engine::Asset* item) override;
  bool PurchaseItem(engine::Asset* item) override;
  std::optional<ItemType> ItemTypeOf(const engine::Asset* item) const override;

  std::optional<Wallet> wallet() const override;
  bool LoadInventory() override;

  std::optional<engine::DateTime> TimeOfNextFreeSpin() const override;
  bool IsSpinDialogActive() const override;
  void VideoWatchedForSpinAgain() override;

  bool SetUpSpecialOffer() override;

  std::optional<std::vector<Reward>> RewardsOf(const engine::Asset* bundle) const override;
  std::optional<BannerOffItem> BannerOffItemOf(const engine::Asset* item) const override;
};
