/*
 * Checks that the start-up runs once per launch, in order, whichever caller comes first.
 * ServicesStartTest uses a real wallet and economy manager and looks at the stored JSON, the coins
 * and the number of offer set-ups. StartUpStepsTest instead gives the fixture's shell, economy and
 * network one shared journal and compares the order of their entries. In both, creating a
 * component wakes it, while its Start waits for the next Step.
 */
#include "services/firebase_custom_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/economy_manager.h"
#include "economy/offer_controller.h"
#include "economy/shop_dialog.h"
#include "economy/user_inventory.h"
#include "engine/core/paths.h"
#include "engine/data/preferences.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/temp_folder.h"
#include "services/ad_test_fixture.h"
#include "services/ads_manager.h"
#include "services/user_earnings_controller.h"
#include "shell/loading_panel.h"

namespace {

using Economy::EconomyManager;
using Economy::Inventory::UserInventory;
using engine::Preferences;

// Replaces the real offer set-up with a counter, so a second start-up shows as setUps == 2.
class CountingOffers : public SpecialOfferController {
 public:
  int setUps = 0;
  void SetUpSpecialOffer() override { ++setUps; }
};

constexpr const char* kStored =
    R"({"coinsBalance":640,"hintsBalance":3,"skipsBalance":0,"adsAreRemoved":false,"freeHintsBalance":0})";
// The line logged when the wallet is read from its stored form. The JSON inside must stay equal to
// kStored; counting the line shows how often the wallet was loaded.
constexpr const char* kLoadLine =
    R"(<color=white>0 LOAD FROM JSON : {"coinsBalance":640,"hintsBalance":3,"skipsBalance":0,"adsAreRemoved":false,"freeHintsBalance":0}</color>)";

class ServicesStartTest : public engine::testing::EngineFixture {
 protected:
  // This body runs before the members are destroyed, so the engine restarts while the wallet that
  // EconomyManager refers to still exists.
  ~ServicesStartTest() override {
    RestartEngine();
    engine::Paths::SetDataFolder({});
  }
  // The scene's services: the economy with its wallet, the offers, the ad manager (optional) and
  // the start-up component, woken in this order.
  void Launch(bool withAds = true, const std::string& defaults = "") {
    // Each launch gets a new wallet object, so values seen after a relaunch come from storage and
    // not from the earlier object.
    wallet = std::make_unique<UserInventory>();
    CreateWith<EconomyManager>("Economy")->inventory = wallet.get();
    offers = CreateWith<CountingOffers>("Offers");
    if (withAds) ads = CreateWith<AdsManager>("Ads");
    services = CreateWith<FirebaseCustomController>("Services");
    // Set after the component woke but before its Start, which is early enough because the
    // start-up does not run until then.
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
    // Waking alone must not start anything; the Step below runs Start.
    EXPECT_FALSE(services->initialized);
    Step();
    EXPECT_TRUE(services->initialized) << withAds;
    EXPECT_EQ(wallet->coinsBalance, 640) << withAds;
    EXPECT_EQ(offers->setUps, 1) << withAds;
    // Both ways into the start-up are tried again after it has run; the counts below must stay at
    // 1.
    if (ads) ads->InitializeAll();
    services->FirebaseInit();
    Step();
    EXPECT_EQ(offers->setUps, 1) << withAds;
    EXPECT_EQ(log.Count(kLoadLine), 1) << withAds;
    // Launch(false) leaves ads as it is, so without this the second pass would call InitializeAll
    // on the first pass's manager.
    ads = nullptr;
  }
}

TEST_F(ServicesStartTest, AShopOpenedBeforeTheFirstFrameStartsTheServicesThere) {
  Preferences::SetString("LocalUserInventory", kStored);
  Launch();
  // Created inactive so that the dialog wakes at SetActive, with the services already in the scene
  // but before their first frame.
  engine::SceneObject* shop = scene().CreateInactiveObject("Coin shop");
  shop->AddComponent<ShopDialog>();
  shop->SetActive(true);
  EXPECT_TRUE(services->initialized);
  EXPECT_EQ(wallet->coinsBalance, 640);
  // Now the component's own Start runs and must find the work done.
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
  // The defaults name the coins alone, so 250 replaces the authored 100 and the other fields keep
  // the wallet's own values.
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"),
            R"({"coinsBalance":250,"hintsBalance":1,"skipsBalance":1,"adsAreRemoved":false,"freeHintsBalance":2})");
  wallet->AddCoins(30);

  RestartEngine();  // quits, saving; the next launch reads the same folder
  Launch(true, R"({"coinsBalance":250})");
  EXPECT_EQ(wallet->coinsBalance, 100);  // the authored asset until the start-up
  Step();
  // 250 from the first launch plus the 30 added. Had the defaults been applied again, this would
  // be 250.
  EXPECT_EQ(wallet->coinsBalance, 280);
}

}  // namespace

using engine::Preferences;

namespace {

class StartUpStepsTest : public services_testing::AdsFixture {
 protected:
  StartUpStepsTest() {
    // One vector for all three, so that the order between the shell, the economy and the network
    // can be compared and not just the calls to each.
    shell.journal = economy.journal = network.journal = &journal;
    ads = CreateWith<AdsManager>("Ads");
    CreateWith<UserEarningsController>("Earnings");
    services = CreateWith<FirebaseCustomController>("Services");
  }
  ~StartUpStepsTest() override {
    // The flag is static and outlives the test; left true, it would silence the log in later
    // tests.
    FirebaseCustomController::silenceInfoLinesAtWake = FirebaseCustomController::kReleaseBuild;
    engine::Debug::SetFile("");
  }

  std::vector<std::string> journal;
  AdsManager* ads = nullptr;
  FirebaseCustomController* services = nullptr;
};

TEST_F(StartUpStepsTest, TheShopTheLoadingScreenAndTheFirstFrameRunTheStartUpOnceInOrder) {
  const std::vector<std::string> steps = {"FetchLevelOrderFailed", "LoadInventory", "Start the ad network",
                                          "SetUpSpecialOffer"};
  // The loading screen of a second play period asks first, then a shop, then the first frame.
  Preferences::SetInt("SessionsCount", 2);
  engine::SceneObject* loading = Create("Loading");
  loading->AddComponent<LoadingPanel>()->ShowLoading();
  EXPECT_TRUE(log.Contains("ADS_INT ON START MOBILE ADS INITIALIZE ALL"));
  // The loading panel alone has run the whole start-up, before any Step. The shop, the first frame
  // and the direct InitializeAll below must add nothing to the journal.
  EXPECT_EQ(journal, steps);
  EXPECT_TRUE(services->initialized);
  EXPECT_TRUE(ads->allAdsInitialized);  // the network started
  engine::SceneObject* shop = scene().CreateInactiveObject("Coin shop");
  shop->AddComponent<ShopDialog>();
  shop->SetActive(true);
  Step();
  ads->InitializeAll();
  EXPECT_EQ(journal, steps);

  // Once the level order is fetched, the play list is left alone.
  journal.clear();
  // Clearing the flag lets the start-up run a second time within one launch. The ad network has
  // already started, so its entry is missing from the expected journal too.
  services->initialized = false;
  // The start-up asks only whether the key exists, so any value will do.
  Preferences::SetString(FirebaseCustomController::kLevelOrderFetchedKey, "x");
  services->FirebaseInit();
  EXPECT_EQ(journal, (std::vector<std::string>{"LoadInventory", "SetUpSpecialOffer"}));
}

TEST_F(StartUpStepsTest, AReleaseBuildSilencesInformationalLinesFromTheWakeOnWhileErrorsReachTheLogFile) {
  engine::testing::TempFolder folder;
  ASSERT_TRUE(engine::Debug::SetFile((folder.path() / "escape-room.log").string()));
  FirebaseCustomController::silenceInfoLinesAtWake = true;
  engine::Debug::Log("before the wake");
  // The component made in the constructor woke before the flag was changed, so a second one is
  // needed for its Awake to see it.
  CreateWith<FirebaseCustomController>("Services of the release build");
  engine::Debug::Log("LEVEL FINISHED");
  engine::Debug::LogError("a broken content file");
  engine::Debug::SetFile("");
  EXPECT_EQ(folder.Read("escape-room.log"), "[info] before the wake\n[error] a broken content file\n");
  EXPECT_EQ(log.Count("LEVEL FINISHED"), 1);  // the test capture takes every line
  EXPECT_FALSE(FirebaseCustomController::kReleaseBuild);  // the presets build with the whole log
}

}  // namespace
