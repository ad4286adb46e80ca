#include "services/firebase_custom_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/economy_manager.h"
#include "economy/offer_controller.h"
#include "economy/shop_dialog.h"
#include "economy/user_inventory.h"
#include "engine/core/paths.h"
#include "engine/data/preferences.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/temp_folder.h"
#include "services/ads_manager.h"

namespace {

using Economy::EconomyManager;
using Economy::Inventory::UserInventory;
using engine::Preferences;

class CountingOffers : public SpecialOfferController {
 public:
  int setUps = 0;
  void SetUpSpecialOffer() override { ++setUps; }
};

constexpr const char* kStored =
    R"({"coinsBalance":640,"hintsBalance":3,"skipsBalance":0,"adsAreRemoved":false,"freeHintsBalance":0})";
constexpr const char* kLoadLine =
    R"(<color=white>0 LOAD FROM JSON : {"coinsBalance":640,"hintsBalance":3,"skipsBalance":0,"adsAreRemoved":false,"freeHintsBalance":0}</color>)";

class ServicesStartTest : public engine::testing::EngineFixture {
 protected:
  ~ServicesStartTest() override {
    RestartEngine();
    engine::Paths::SetDataFolder({});
  }
  // The scene's services: the economy with its wallet, the offers, the ad manager (optional) and
  // the start-up component, woken in this order.
  void Launch(bool withAds = true, const std::string& defaults = "") {
    wallet = std::make_unique<UserInventory>();
    CreateWith<EconomyManager>("Economy")->inventory = wallet.get();
    offers = CreateWith<CountingOffers>("Offers");
    if (withAds) ads = CreateWith<AdsManager>("Ads");
    services = CreateWith<FirebaseCustomController>("Services");
    services->userInventoryDefaultsJson = defaults;
  }

  std::unique_ptr<UserInventory> wallet;
  CountingOffers* offers = nullptr;
  AdsManager* ads = nullptr;
  FirebaseCustomController* services = nullptr;
};

TEST_F(ServicesStartTest, TheFirstFrameStartsTheServicesOncePerLaunch) {
  for (bool withAds : {true, false}) {
    RestartEngine();
    log.Clear();
    Preferences::SetString("LocalUserInventory", kStored);
    Launch(withAds);
    EXPECT_FALSE(services->initialized);
    Step();
    EXPECT_TRUE(services->initialized) << withAds;
    EXPECT_EQ(wallet->coinsBalance, 640) << withAds;
    EXPECT_EQ(offers->setUps, 1) << withAds;
    if (ads) ads->InitializeAll();
    services->FirebaseInit();
    Step();
    EXPECT_EQ(offers->setUps, 1) << withAds;
    EXPECT_EQ(log.Count(kLoadLine), 1) << withAds;
    ads = nullptr;
  }
}

TEST_F(ServicesStartTest, AShopOpenedBeforeTheFirstFrameStartsTheServicesThere) {
  Preferences::SetString("LocalUserInventory", kStored);
  Launch();
  engine::SceneObject* shop = scene().CreateInactiveObject("Coin shop");
  shop->AddComponent<ShopDialog>();
  shop->SetActive(true);
  EXPECT_TRUE(services->initialized);
  EXPECT_EQ(wallet->coinsBalance, 640);
  Step();
  EXPECT_EQ(offers->setUps, 1);
  EXPECT_EQ(log.Count(kLoadLine), 1);
}

TEST_F(ServicesStartTest, TheDefaultsApplyOnTheFirstLaunchOnlyAndTheWalletLivesOn) {
  engine::testing::TempFolder data;
  engine::Paths::SetDataFolder(data.path());
  RestartEngine();
  Launch(true, R"({"coinsBalance":250})");
  Step();
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"),
            R"({"coinsBalance":250,"hintsBalance":1,"skipsBalance":1,"adsAreRemoved":false,"freeHintsBalance":2})");
  wallet->AddCoins(30);

  RestartEngine();  // quits, saving; the next launch reads the same folder
  Launch(true, R"({"coinsBalance":250})");
  EXPECT_EQ(wallet->coinsBalance, 100);  // the authored asset until the start-up
  Step();
  EXPECT_EQ(wallet->coinsBalance, 280);
}

}  // namespace
