#include "economy/purchasable_item.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "economy/offer_item.h"
#include "economy/remove_ads_for_x_item.h"
#include "economy/rewardable_item.h"
#include "engine/content/content_document.h"
#include "engine/testing/engine_fixture.h"

namespace {

using Economy::Items::PurchasableItem;
using Economy::Items::RemoveAdsForXItem;
using Economy::Items::SpecialOfferItem;
using Economy::Rewards::RewardableItem;

// One of each kind of item and a bundle, as authored.
constexpr const char* kItems = R"({
  "assets": [
    {"type": "PurchasableItem", "name": "hint_pack_2", "fields": {
       "remoteConfigId": "hint_pack_2", "itemType": "Hints", "purchaseType": "ForCoins", "amount": 5, "priceInCoins": 400,
       "mostPopular": true}},
    {"type": "PurchasableItem", "name": "money_pack_video", "fields": {
       "remoteConfigId": "money_pack_video", "itemType": 0, "purchaseType": 2, "amount": 50}},
    {"type": "SpecialOfferItem", "name": "special_offer_3900_coins", "fields": {
       "remoteConfigId": "special_offer_3900_coins", "itemType": "SpecialOffer", "purchaseType": "ForCoins", "priceText": "1,99",
       "removeAds": true, "rewards": [{"itemType": "Coins", "amount": 3900}, {"itemType": "Hints", "amount": 5}],
       "duration": 7200, "activateOnLevel": 3, "offerNorAvailableForXHours": 48.5, "maxActivationCount": 2}},
    {"type": "RemoveAdsForXItem", "name": "remove_banner_24h", "fields": {
       "remoteConfigId": "remove_banner_24h", "itemType": "RemoveAdsForXTime", "purchaseType": "ForVideo", "durationOfTurnOff": 24}},
    {"type": "RewardableItem", "name": "wheel_sector_3", "fields": {
       "remoteConfigId": "wheel_sector_3", "probability": 0.25, "rewards": [{"itemType": "Skips", "amount": 1, "probability": 1}]}}
  ]
})";

class ItemsTest : public engine::testing::EngineFixture {
 protected:
  std::vector<engine::Asset*> Load(const char* text) {
    engine::ContentTargets targets;
    targets.scene = &scene();
    targets.settings = &engine().settings();
    std::string error;
    built = engine::ContentDocument::Build(text, "items.json", targets, error);
    EXPECT_TRUE(built) << error;
    std::vector<engine::Asset*> assets;
    if (built)
      for (const auto& a : built->assets) assets.push_back(a.get());
    return assets;
  }
  std::optional<engine::BuiltContent> built;
};

TEST_F(ItemsTest, EveryKindOfItemLoadsWithItsTypes) {
  const std::vector<engine::Asset*> assets = Load(kItems);
  ASSERT_EQ(assets.size(), 5u);
  auto* hints = dynamic_cast<PurchasableItem*>(assets[0]);
  ASSERT_NE(hints, nullptr);
  EXPECT_EQ(hints->itemType, PurchasableItem::ItemType::Hints);
  EXPECT_EQ(hints->purchaseType, PurchasableItem::PurchaseType::ForCoins);
  EXPECT_EQ(hints->priceInCoins, 400);
  EXPECT_TRUE(hints->mostPopular);
  EXPECT_TRUE(hints->enabled);

  auto* video = dynamic_cast<PurchasableItem*>(assets[1]);
  EXPECT_EQ(video->itemType, PurchasableItem::ItemType::Coins);
  EXPECT_EQ(video->purchaseType, PurchasableItem::PurchaseType::ForVideo);

  auto* offer = dynamic_cast<SpecialOfferItem*>(assets[2]);
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->itemType, PurchasableItem::ItemType::SpecialOffer);
  EXPECT_TRUE(offer->removeAds);
  ASSERT_EQ(offer->rewards.size(), 2u);
  EXPECT_EQ(offer->rewards[0].amount, 3900);
  EXPECT_EQ(offer->rewards[1].itemType, RewardableItem::OneReward::ItemType::Hints);
  EXPECT_FLOAT_EQ(offer->duration, 7200);
  EXPECT_EQ(offer->activateOnLevel, 3);
  EXPECT_DOUBLE_EQ(offer->offerNorAvailableForXHours, 48.5);
  EXPECT_FALSE(offer->active);

  auto* banner = dynamic_cast<RemoveAdsForXItem*>(assets[3]);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->itemType, PurchasableItem::ItemType::RemoveAdsForXTime);
  EXPECT_EQ(banner->adTypeToTurnOff, AdUnitId::AdType::Banner);
  EXPECT_FLOAT_EQ(banner->durationOfTurnOff, 24);

  auto* bundle = dynamic_cast<RewardableItem*>(assets[4]);
  ASSERT_NE(bundle, nullptr);
  EXPECT_FLOAT_EQ(bundle->probability, 0.25f);
  ASSERT_EQ(bundle->rewards.size(), 1u);
  EXPECT_EQ(bundle->rewards[0].itemType, RewardableItem::OneReward::ItemType::Skips);
}

TEST_F(ItemsTest, AnUnknownTypeNameIsAContentError) {
  engine::ContentTargets targets;
  targets.scene = &scene();
  targets.settings = &engine().settings();
  std::string error;
  auto bad = engine::ContentDocument::Build(
      R"({"assets": [{"type": "PurchasableItem", "name": "x", "fields": {"itemType": "Gems"}}]})", "items.json",
      targets, error);
  EXPECT_FALSE(bad);
  EXPECT_NE(error.find("itemType"), std::string::npos) << error;
}

TEST_F(ItemsTest, TheJsonFormReadsAndWritesInPlace) {
  SpecialOfferItem offer;
  offer.remoteConfigId = "starter_pack";
  offer.itemType = PurchasableItem::ItemType::SpecialOffer;
  offer.SetPriceText("0,99");
  const std::string json = offer.GetJson();
  EXPECT_EQ(json.substr(0, 75), R"({"remoteConfigId":"starter_pack","itemType":3,"purchaseType":0,"amount":0,")");
  EXPECT_NE(json.find(R"("priceText":"0,99")"), std::string::npos);
  EXPECT_NE(json.find(R"("enabled":true,"rewards":[],"duration":0.0)"), std::string::npos) << json;

  offer.LoadFromJson(R"({"amount":3,"rewards":[{"itemType":1,"amount":4,"probability":0.0}]})");
  EXPECT_EQ(offer.amount, 3);
  EXPECT_EQ(offer.priceText, "0,99");
  ASSERT_EQ(offer.rewards.size(), 1u);
  EXPECT_EQ(offer.rewards[0].amount, 4);
  EXPECT_TRUE(log.Contains("Loading to :starter_pack \n{\"amount\":3"));

  RewardableItem bundle;
  bundle.LoadFromJson("not json");
  EXPECT_TRUE(bundle.rewards.empty());
  bundle.LoadFromJson(R"({"remoteConfigId":"daily","rewards":[{"itemType":0,"amount":20}]})");
  EXPECT_EQ(bundle.GetJson(),
            R"({"remoteConfigId":"daily","probability":0.0,"rewards":[{"itemType":0,"amount":20,"probability":0.0}]})");
}

}  // namespace
