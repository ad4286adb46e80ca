#include "economy/economy_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/content_document.h"
#include "engine/data/preferences.h"
#include "engine/testing/engine_fixture.h"

namespace {

using Economy::EconomyManager;
using Economy::Inventory::UserInventory;
using Economy::Items::PurchasableItem;
using Economy::Rewards::RewardableItem;
using Kind = RewardableItem::OneReward::ItemType;

RewardableItem::OneReward Reward(Kind kind, int amount) {
  RewardableItem::OneReward r;
  r.itemType = kind;
  r.amount = amount;
  return r;
}

class EconomyTest : public engine::testing::EngineFixture {
 protected:
  EconomyTest() {
    wallet.coinsBalance = 30;
    wallet.hintsBalance = 4;
    wallet.skipsBalance = 2;
    wallet.freeHintsBalance = 6;
    manager = CreateWith<EconomyManager>("Economy");
    manager->inventory = &wallet;
    EconomyManager::refreshInventory.AddListener([this] { ++refreshes; });
  }
  UserInventory wallet;
  EconomyManager* manager = nullptr;
  int refreshes = 0;
};

TEST_F(EconomyTest, BalancesByItemType) {
  const std::vector<std::pair<PurchasableItem::ItemType, int>> cases = {
      {PurchasableItem::ItemType::Coins, 30},       {PurchasableItem::ItemType::Hints, 4},
      {PurchasableItem::ItemType::Skips, 2},        {PurchasableItem::ItemType::SpecialOffer, 0},
      {PurchasableItem::ItemType::DurableInApp, 0}, {PurchasableItem::ItemType::BckupOffer, 0},
  };
  for (const auto& [type, balance] : cases) EXPECT_EQ(manager->GetBalance(type), balance) << int(type);
}

TEST_F(EconomyTest, ARewardAddsEachEntrySavesAndRaisesTheRefreshOnce) {
  RewardableItem bundle;
  bundle.rewards = {Reward(Kind::Coins, 50), Reward(Kind::Hints, 2), Reward(Kind::Skips, 1)};
  manager->RewardItem(&bundle);
  EXPECT_EQ(wallet.coinsBalance, 80);
  EXPECT_EQ(wallet.hintsBalance, 6);
  EXPECT_EQ(wallet.skipsBalance, 3);
  EXPECT_EQ(wallet.freeHintsBalance, 6);
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(engine::Preferences::GetString("LocalUserInventory"),
            R"({"coinsBalance":80,"hintsBalance":6,"skipsBalance":3,"adsAreRemoved":false,"freeHintsBalance":6})");
  EXPECT_EQ(bundle.rewards.size(), 3u);  // the bundle itself is not changed
}

TEST_F(EconomyTest, AnEmptyBundleGrantsNothing) {
  RewardableItem bundle;
  manager->RewardItem(&bundle);
  EXPECT_EQ(wallet.coinsBalance, 30);
  EXPECT_FALSE(engine::Preferences::HasKey("LocalUserInventory"));
  EXPECT_EQ(refreshes, 1);
}

TEST_F(EconomyTest, AnUnknownRewardKindIsOutOfRangeAndKeepsWhatCameBefore) {
  RewardableItem bundle;
  bundle.rewards = {Reward(Kind::Coins, 5), Reward(Kind(7), 1), Reward(Kind::Hints, 1)};
  EXPECT_THROW(manager->RewardItem(&bundle), std::out_of_range);
  EXPECT_EQ(wallet.coinsBalance, 35);
  EXPECT_EQ(wallet.hintsBalance, 4);
  EXPECT_EQ(refreshes, 0);
  EXPECT_NE(engine::Preferences::GetString("LocalUserInventory").find("\"coinsBalance\":35"), std::string::npos);
}

TEST_F(EconomyTest, SetupClearsThePerLevelCounters) {
  manager->numberOfHintsOnLevel = 3;
  manager->numberOfSkipsOnLevel = 2;
  manager->numberOfMinigameSkipsOnLevel = 1;
  manager->Setup();
  EXPECT_EQ(manager->numberOfHintsOnLevel, 0);
  EXPECT_EQ(manager->numberOfSkipsOnLevel, 0);
  EXPECT_EQ(manager->numberOfMinigameSkipsOnLevel, 0);
}

TEST_F(EconomyTest, TheFirstFrameRaisesTheRefreshForListenersAddedAfterWaking) {
  Step();
  EXPECT_EQ(refreshes, 1);
  Step();
  EXPECT_EQ(refreshes, 1);
  // A second manager waking makes the event anew: listeners added before are dropped.
  CreateWith<EconomyManager>("Economy 2")->inventory = &wallet;
  EXPECT_EQ(EconomyManager::refreshInventory.listenerCount(), 0u);
}

}  // namespace

namespace {

// The economy as authored content: the wallet, a bundle and the manager referring to them.
constexpr const char* kEconomy = R"({
  "assets": [
    {"type": "UserInventory", "id": "wallet", "name": "Wallet", "fields": {"coinsBalance": 10, "skipsBalance": 0}},
    {"type": "RewardableItem", "id": "reward", "name": "LevelReward", "fields": {
       "remoteConfigId": "level_reward", "rewards": [{"itemType": "Skips", "amount": 2}, {"itemType": 0, "amount": 25}]}}
  ],
  "objects": [
    {"name": "Economy", "components": [{"type": "EconomyManager", "fields": {"inventory": {"ref": "wallet"}}}]},
    {"name": "Grant", "components": [{"type": "SpecialOfferController"}]}
  ]
})";

class EconomyContentTest : public engine::testing::EngineFixture {};

TEST_F(EconomyContentTest, TheAuthoredEconomyGrantsItsBundle) {
  engine::ContentTargets targets;
  targets.scene = &scene();
  targets.settings = &engine().settings();
  std::string error;
  auto built = engine::ContentDocument::Build(kEconomy, "economy.json", targets, error);
  ASSERT_TRUE(built) << error;
  std::vector<engine::Asset*> assets;
  for (const auto& a : built->assets) assets.push_back(a.get());
  engine::ContentDocument::Wake(assets, built->roots);
  EconomyManager* manager = EconomyManager::instance.get();
  ASSERT_NE(manager, nullptr);
  auto* reward = dynamic_cast<RewardableItem*>(assets[1]);
  ASSERT_NE(reward, nullptr);
  manager->RewardItem(reward);
  EXPECT_EQ(manager->GetBalance(PurchasableItem::ItemType::Skips), 2);
  EXPECT_EQ(manager->GetBalance(PurchasableItem::ItemType::Coins), 35);
}

}  // namespace
