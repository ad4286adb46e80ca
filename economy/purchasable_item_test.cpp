/*
 * Checks how items and reward bundles come out of content documents, which faults stop a load,
 * which only mark an item as refused, and how the JSON form reads and writes. Load builds a
 * document into the fixture's scene and settings and hands out raw pointers to the assets in
 * authored order. Building alone does for the field checks; the refusal test also wakes the assets
 * before it asks for Refused(). The JSON test needs no document and works on objects it creates
 * itself.
 */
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

// Keeps the built content alive next to the engine fixture, so the tests can work with plain
// pointers to its assets.
class ItemsTest : public engine::testing::EngineFixture {
 protected:
  // The returned pointers belong to built: they last until the next Load in the same test or the
  // end of the fixture. A failed build records a test failure with its error text and returns an
  // empty list, so callers assert the size before they index.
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
  // Owns the assets that Load hands out. It is a member rather than a local of Load because the
  // pointers would otherwise dangle on return.
  std::optional<engine::BuiltContent> built;
};

// The casts rely on the order in kItems: index 0 is the hint pack and index 4 the bundle. The
// first two items also show that an enum may be authored as a name ("Hints") or as a number (0 for
// Coins, 2 for ForVideo).
TEST_F(ItemsTest, EveryKindOfItemLoadsWithItsTypes) {
  const std::vector<engine::Asset*> assets = Load(kItems);
  ASSERT_EQ(assets.size(), 5u);
  auto* hints = dynamic_cast<PurchasableItem*>(assets[0]);
  ASSERT_NE(hints, nullptr);
  EXPECT_EQ(hints->itemType, PurchasableItem::ItemType::Hints);
  EXPECT_EQ(hints->purchaseType, PurchasableItem::PurchaseType::ForCoins);
  EXPECT_EQ(hints->priceInCoins, 400);
  EXPECT_TRUE(hints->mostPopular);
  // The content does not name enabled, so this is the default from the class.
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
  // The reward's kind is an enum of its own, so the name Hints is looked up there and not in the
  // shop item's ItemType.
  EXPECT_EQ(offer->rewards[1].itemType, RewardableItem::OneReward::ItemType::Hints);
  EXPECT_FLOAT_EQ(offer->duration, 7200);
  EXPECT_EQ(offer->activateOnLevel, 3);
  EXPECT_DOUBLE_EQ(offer->offerNorAvailableForXHours, 48.5);
  EXPECT_FALSE(offer->active);

  auto* banner = dynamic_cast<RemoveAdsForXItem*>(assets[3]);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->itemType, PurchasableItem::ItemType::RemoveAdsForXTime);
  // Not authored either: Banner is the default of adTypeToTurnOff.
  EXPECT_EQ(banner->adTypeToTurnOff, AdUnitId::AdType::Banner);
  EXPECT_FLOAT_EQ(banner->durationOfTurnOff, 24);

  auto* bundle = dynamic_cast<RewardableItem*>(assets[4]);
  ASSERT_NE(bundle, nullptr);
  EXPECT_FLOAT_EQ(bundle->probability, 0.25f);
  ASSERT_EQ(bundle->rewards.size(), 1u);
  EXPECT_EQ(bundle->rewards[0].itemType, RewardableItem::OneReward::ItemType::Skips);
}

// An enum value that is not registered makes the whole build fail, and the error gives the path to
// the field. PurchaseType starts at 1, so an explicit 0 is refused although it is what an unset
// field holds. A reward knows only the kinds 0 to 2, so 5 fails there while it would be valid as a
// shop item's type.
TEST_F(ItemsTest, AnUnknownTypeNameOrNumberIsAContentError) {
  struct Case {
    const char* fields;
    const char* error;  // after "items.json: /assets/0/fields/"
  };
  const Case cases[] = {
      {R"({"itemType": "Gems"})", "itemType: unknown ItemType value \"Gems\""},
      {R"({"itemType": 9})", "itemType: the number 9 names no ItemType value"},
      {R"({"purchaseType": 0})", "purchaseType: the number 0 names no PurchaseType value"},
      {R"({"itemType": "SpecialOffer", "rewards": [{"itemType": 5, "amount": 1}]})",
       "rewards/0/itemType: the number 5 names no ItemType value"},
  };
  for (const Case& c : cases) {
    engine::ContentTargets targets;
    targets.scene = &scene();
    targets.settings = &engine().settings();
    std::string error;
    // Only the offer kind has a rewards field, so a case that mentions rewards is built as a
    // SpecialOfferItem and the others as a plain PurchasableItem.
    const std::string text = std::string(R"({"assets": [{"type": ")") +
                             (std::string(c.fields).find("rewards") != std::string::npos ? "SpecialOfferItem" : "PurchasableItem") +
                             R"(", "name": "x", "fields": )" + c.fields + "}]}";
    EXPECT_FALSE(engine::ContentDocument::Build(text, "items.json", targets, error)) << c.fields;
    EXPECT_EQ(error, std::string("items.json: /assets/0/fields/") + c.error);
  }
}

// Amounts and prices below 0, and weights that are negative or not finite, are refused when the
// content loads (one error line each): such items are neither sold nor granted.
TEST_F(ItemsTest, NegativeAmountsAndBadWeightsAreRefusedAtLoad) {
  // The first five assets each carry one fault; the last two hold zeros, which must pass.
  const std::vector<engine::Asset*> assets = Load(R"({"assets": [
    {"type": "PurchasableItem", "name": "pays_the_player", "fields": {"itemType": "Hints", "purchaseType": "ForCoins", "amount": 1, "priceInCoins": -100}},
    {"type": "PurchasableItem", "name": "takes_hints", "fields": {"itemType": "Hints", "purchaseType": "ForCoins", "amount": -2}},
    {"type": "SpecialOfferItem", "name": "takes_coins", "fields": {"itemType": "SpecialOffer", "purchaseType": "ForCoins", "rewards": [{"itemType": "Coins", "amount": -500}]}},
    {"type": "RewardableItem", "name": "negative_weight", "fields": {"probability": -1, "rewards": [{"itemType": "Coins", "amount": 5}]}},
    {"type": "RewardableItem", "name": "takes_skips", "fields": {"probability": 1, "rewards": [{"itemType": "Skips", "amount": -1}]}},
    {"type": "RewardableItem", "name": "fine", "fields": {"probability": 0, "rewards": [{"itemType": "Skips", "amount": 0}]}},
    {"type": "PurchasableItem", "name": "free", "fields": {"itemType": "Coins", "purchaseType": "ForCoins", "amount": 0}}
  ]})");
  ASSERT_EQ(assets.size(), 7u);
  // Refused() is set in OnEnable, so the flags are read only after the assets have been woken.
  engine::ContentDocument::Wake(assets, {});
  // Items and bundles share no base class with Refused(), so the item cast is tried first and
  // whatever is not an item is taken as a bundle.
  auto refused = [&](size_t i) {
    if (auto* item = dynamic_cast<PurchasableItem*>(assets[i])) return item->Refused();
    return dynamic_cast<RewardableItem*>(assets[i])->Refused();
  };
  EXPECT_EQ(std::vector<bool>({refused(0), refused(1), refused(2), refused(3), refused(4), refused(5), refused(6)}),
            std::vector<bool>({true, true, true, true, true, false, false}));
  // The offer takes_coins is logged as PurchasableItem because the base class's OnEnable writes
  // the line, while the reason comes from the offer's own rules. The weight reads -1.000000
  // because std::to_string prints a float with six decimals.
  for (const char* line : {"PurchasableItem pays_the_player: the price -100 is negative; the item is refused",
                           "PurchasableItem takes_hints: the amount -2 is negative; the item is refused",
                           "PurchasableItem takes_coins: reward 0 has the negative amount -500; the item is refused",
                           "RewardableItem negative_weight: the weight -1.000000 is negative or not finite; the bundle is refused",
                           "RewardableItem takes_skips: reward 0 has the negative amount -1; the bundle is refused"})
    EXPECT_EQ(log.Count(line), 1) << line;
  // Five faults and five error lines: the two assets with zeros log nothing.
  EXPECT_EQ(log.ErrorCount(), 5);
}

TEST_F(ItemsTest, TheJsonFormReadsAndWritesInPlace) {
  SpecialOfferItem offer;
  offer.remoteConfigId = "starter_pack";
  offer.itemType = PurchasableItem::ItemType::SpecialOffer;
  offer.SetPriceText("0,99");
  const std::string json = offer.GetJson();
  // The first 75 characters end at the quote that opens the key after amount, which pins the order
  // of the first four fields. Enums are written as numbers: 3 is SpecialOffer, and 0 is the
  // purchase type that was never set.
  EXPECT_EQ(json.substr(0, 75), R"({"remoteConfigId":"starter_pack","itemType":3,"purchaseType":0,"amount":0,")");
  EXPECT_NE(json.find(R"("priceText":"0,99")"), std::string::npos);
  // The offer's own fields follow enabled, the last field of the base class.
  EXPECT_NE(json.find(R"("enabled":true,"rewards":[],"duration":0.0)"), std::string::npos) << json;

  // Names only amount and rewards, so the price text set above must survive, while the empty
  // reward list becomes a list of one.
  offer.LoadFromJson(R"({"amount":3,"rewards":[{"itemType":1,"amount":4,"probability":0.0}]})");
  EXPECT_EQ(offer.amount, 3);
  EXPECT_EQ(offer.priceText, "0,99");
  ASSERT_EQ(offer.rewards.size(), 1u);
  EXPECT_EQ(offer.rewards[0].amount, 4);
  EXPECT_TRUE(log.Contains("Loading to :starter_pack \n{\"amount\":3"));

  RewardableItem bundle;
  // Text that does not parse leaves the bundle as it was, so the next load starts from an empty
  // one.
  bundle.LoadFromJson("not json");
  EXPECT_TRUE(bundle.rewards.empty());
  bundle.LoadFromJson(R"({"remoteConfigId":"daily","rewards":[{"itemType":0,"amount":20}]})");
  // The reward was read without a probability, so it is written back with the default 0.0, as is
  // the bundle's own weight.
  EXPECT_EQ(bundle.GetJson(),
            R"({"remoteConfigId":"daily","probability":0.0,"rewards":[{"itemType":0,"amount":20,"probability":0.0}]})");
}

}  // namespace
