#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/asset.h"
#include "engine/core/registry.h"

namespace Economy::Items {

// A shop item: what a shop card, an offer dialog or the remove-banner offer sells.
class PurchasableItem : public engine::Asset {
  ENGINE_TYPE(PurchasableItem, engine::Asset)

 public:
  // What a purchase grants.
  enum class ItemType : int32_t {
    Coins = 0,
    Hints = 1,
    Skips = 2,
    SpecialOffer = 3,
    DurableInApp = 4,
    RemoveAdsForXTime = 5,
    RVNonWatchers = 6,
    BckupOffer = 7,
  };
  // How the item is paid; every authored item names one. A store item is sold by an app store;
  // no store is part of this build, so none is sold.
  enum class PurchaseType : int32_t {
    ForCoins = 1,
    ForVideo = 2,
    InStore = 3,
  };

  std::string remoteConfigId;
  ItemType itemType = ItemType::Coins;
  PurchaseType purchaseType{};
  int32_t amount = 0;
  int32_t priceInCoins = 0;
  std::string priceText;
  bool removeAds = false;
  bool mostPopular = false;
  bool bestValue = false;
  bool specialOffer = false;
  bool free = false;
  bool enabled = true;

  // The item's JSON: every field by name, in declaration order (the kind's own fields after).
  std::string GetJson() const;
  // Overwrites the fields the JSON names; a text that is not an item JSON changes nothing.
  void LoadFromJson(const std::string& json);
  void SetPriceText(std::string arg) { priceText = std::move(arg); }

  // Loaded content is checked: an item with a negative amount or price is refused (logged); it
  // is neither sold nor granted.
  void OnEnable() override;
  bool Refused() const { return refused_; }
  // Whether the item's numbers can be used; `why` says what is wrong.
  virtual bool Check(std::string* why) const;

 private:
  bool refused_ = false;
};

}  // namespace Economy::Items
