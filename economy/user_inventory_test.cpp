#include "economy/user_inventory.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/preferences.h"
#include "engine/testing/engine_fixture.h"
#include "services/firebase_custom_controller.h"

namespace {

using Economy::Inventory::UserInventory;
using engine::Preferences;

constexpr const char* kAuthored =
    R"({"coinsBalance":100,"hintsBalance":1,"skipsBalance":1,"adsAreRemoved":false,"freeHintsBalance":2})";

class WalletTest : public engine::testing::EngineFixture {
 protected:
  void Defaults(const std::string& json) {
    CreateWith<FirebaseCustomController>("Services")->userInventoryDefaultsJson = json;
  }
  UserInventory wallet;
};

TEST_F(WalletTest, FirstLaunchStoresTheAuthoredWallet) {
  wallet.LoadInventory();
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"), kAuthored);
  EXPECT_EQ(wallet.coinsBalance, 100);
}

TEST_F(WalletTest, FirstLaunchAppliesAPartialDefaultsJsonAndStoresTheWholeWallet) {
  Defaults(R"({"coinsBalance":250})");
  wallet.hintsBalance = 7;  // authored
  wallet.LoadInventory();
  EXPECT_EQ(wallet.coinsBalance, 250);
  EXPECT_EQ(wallet.hintsBalance, 7);
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"),
            R"({"coinsBalance":250,"hintsBalance":7,"skipsBalance":1,"adsAreRemoved":false,"freeHintsBalance":2})");
}

TEST_F(WalletTest, ALaterLaunchReadsTheStoredWalletAndIgnoresTheDefaults) {
  const std::string stored =
      R"({"coinsBalance":5,"hintsBalance":0,"skipsBalance":3,"adsAreRemoved":true,"freeHintsBalance":0})";
  Preferences::SetString("LocalUserInventory", stored);
  Defaults(R"({"coinsBalance":250})");
  wallet.LoadInventory();
  EXPECT_EQ(wallet.coinsBalance, 5);
  EXPECT_EQ(wallet.skipsBalance, 3);
  EXPECT_TRUE(wallet.adsAreRemoved);
  EXPECT_EQ(wallet.freeHintsBalance, 0);
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"), stored);
}

TEST_F(WalletTest, AStoredTextThatIsNoWalletKeepsTheAuthoredValuesAndTheText) {
  Preferences::SetString("LocalUserInventory", "{\"coinsBalance\":");
  wallet.LoadInventory();
  EXPECT_EQ(wallet.coinsBalance, 100);
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"), "{\"coinsBalance\":");
  EXPECT_GE(log.ErrorCount(), 1);
}

TEST_F(WalletTest, ABrokenDefaultsJsonStoresTheAuthoredWallet) {
  Defaults("not json");
  wallet.LoadInventory();
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"), kAuthored);
}

TEST_F(WalletTest, EveryAddSavesAtOnce) {
  wallet.LoadInventory();
  wallet.AddCoins(20);
  wallet.AddHints(2);
  wallet.AddSkips(-1);
  wallet.AddFreeHints(1);
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"),
            R"({"coinsBalance":120,"hintsBalance":3,"skipsBalance":0,"adsAreRemoved":false,"freeHintsBalance":3})");
}

TEST_F(WalletTest, LoadFromJsonOverwritesOnlyWhatItNamesAndDoesNotSave) {
  wallet.LoadFromJson(R"({"skipsBalance":9,"unknown":1})");
  EXPECT_EQ(wallet.skipsBalance, 9);
  EXPECT_EQ(wallet.coinsBalance, 100);
  EXPECT_FALSE(Preferences::HasKey("LocalUserInventory"));
  EXPECT_EQ(log.Count(R"(<color=white>0 LOAD FROM JSON : {"skipsBalance":9,"unknown":1}</color>)"), 1);
}

}  // namespace
