/*
 * Gives shop items their JSON form, checks their numbers when they are enabled and registers their
 * enums, fields and methods with the engine. OnEnable calls the virtual Check, so a derived kind
 * can bring rules of its own, and keeps the outcome in refused_, which Refused() reports. The
 * names registered at the end are also the keys of the JSON.
 */
#include "economy/purchasable_item.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/json_records.h"

namespace Economy::Items {

// Logged only while the application is not playing, which never happens in a running game.
std::string PurchasableItem::GetJson() const { return engine::JsonRecords::ToJson(*this); }

void PurchasableItem::LoadFromJson(const std::string& json) {
  // Logged before the overwrite, so the line shows the id the item held until now, even when the
  // JSON brings another.
  engine::Debug::Log("Loading to :" + remoteConfigId + " \n" + json);
  engine::JsonRecords::FromJsonOverwrite(json, *this);
}

// Stops at the first fault: an item with amount -2 and price -100 reports only the amount. Zero
// passes both tests. A failure is written through why, so it must not be null.
bool PurchasableItem::Check(std::string* why) const {
  if (amount < 0) {
    *why = "the amount " + std::to_string(amount) + " is negative";
    return false;
  }
  if (priceInCoins < 0) {
    *why = "the price " + std::to_string(priceInCoins) + " is negative";
    return false;
  }
  return true;
}

void PurchasableItem::OnEnable() {
  std::string why;
  // Set anew on each enable, so the flag follows the values held at that moment.
  refused_ = !Check(&why);
  if (refused_)
    engine::Debug::LogError("PurchasableItem " + name() + (address().empty() ? "" : " (" + address() + ")") + ": " + why +
                            "; the item is refused");
}

}  // namespace Economy::Items

using Economy::Items::PurchasableItem;

// Content may give a value by name or by number; one that is not registered is a content error.
ENGINE_REGISTER_ENUM(PurchasableItem::ItemType, {"Coins", PurchasableItem::ItemType::Coins},
                     {"Hints", PurchasableItem::ItemType::Hints}, {"Skips", PurchasableItem::ItemType::Skips},
                     {"SpecialOffer", PurchasableItem::ItemType::SpecialOffer},
                     {"DurableInApp", PurchasableItem::ItemType::DurableInApp},
                     {"RemoveAdsForXTime", PurchasableItem::ItemType::RemoveAdsForXTime},
                     {"RVNonWatchers", PurchasableItem::ItemType::RVNonWatchers},
                     {"BckupOffer", PurchasableItem::ItemType::BckupOffer})

ENGINE_REGISTER_ENUM(PurchasableItem::PurchaseType, {"ForCoins", PurchasableItem::PurchaseType::ForCoins},
                     {"ForVideo", PurchasableItem::PurchaseType::ForVideo},
                     {"InStore", PurchasableItem::PurchaseType::InStore})

ENGINE_REGISTER_TYPE(Economy::Items::PurchasableItem) {
  // refused_ is not registered, because it is worked out in OnEnable and is no part of the item's
  // data.
  t.Field("remoteConfigId", &PurchasableItem::remoteConfigId);
  t.Field("itemType", &PurchasableItem::itemType);
  t.Field("purchaseType", &PurchasableItem::purchaseType);
  t.Field("amount", &PurchasableItem::amount);
  t.Field("priceInCoins", &PurchasableItem::priceInCoins);
  t.Field("priceText", &PurchasableItem::priceText);
  t.Field("removeAds", &PurchasableItem::removeAds);
  t.Field("mostPopular", &PurchasableItem::mostPopular);
  t.Field("bestValue", &PurchasableItem::bestValue);
  t.Field("specialOffer", &PurchasableItem::specialOffer);
  t.Field("free", &PurchasableItem::free);
  t.Field("enabled", &PurchasableItem::enabled);
  t.Method("GetJson", &PurchasableItem::GetJson);
  t.Method("LoadFromJson", &PurchasableItem::LoadFromJson);
  t.Method("SetPriceText", &PurchasableItem::SetPriceText);
}
