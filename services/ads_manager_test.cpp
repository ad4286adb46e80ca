/*
 * Drives the ads manager, the app-open check and the interstitial pacing against fake services and
 * judges them by what those fakes record. A test lists placements or sets gate flags, calls the
 * component, then compares the network, shell and economy call lists, the log lines and the stored
 * preferences. The call lists accumulate, so tests clear them after set-up where an exact list is
 * expected later. Tests also move time themselves, by running frames or setting the clock, so that
 * waits can be checked close to their edges.
 */
#include "services/ads_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/preferences.h"
#include "engine/data/preferences_extension.h"
#include "services/ad_test_fixture.h"
#include "services/app_open_controller.h"
#include "services/game_services_controller.h"
#include "services/interstitial_settings.h"
#include "services/remove_banner_for_x_controller.h"

namespace {

using engine::Preferences;
using Location = AdPlacementSettings::Location;
using AdType = AdUnitId::AdType;
using ::testing::ElementsAre;

class AdsManagerTest : public services_testing::AdsFixture {
 protected:
  AdsManagerTest() { ads = CreateWith<AdsManager>("Ads"); }

  // A placement of one unit with an instance (so that a show reaches the network), listed.
  AdPlacementSettings* Listed(const std::string& id, Location location, AdType type, bool ready) {
    AdUnitId* unit = Unit(id + "_unit", type, false);
    // Initialising comes first and readiness is set by hand after it, so the flag holds what the
    // test asked for whatever InitializeAd leaves there. Initialising a unit also records a
    // request, which is why callers clear `network.calls` before they expect shows.
    unit->InitializeAd();
    unit->isReady = ready;
    AdPlacementSettings* p = Placement(id, location, {unit});
    // The manager searches in list order, so the order in which a test calls Listed decides which
    // of two placements at one location is tried first.
    ads->adPlacements.emplace_back(p);
    return p;
  }

  AdsManager* ads = nullptr;
};

// Every kind is listed with a ready unit, so a refusal can come only from the missing
// initialisation and not from an absent or unready placement.
TEST_F(AdsManagerTest, NotInitialisedEveryOperationStopsAtItsFirstGate) {
  Listed("inter", Location::LevelEnd, AdType::Interstitial, true);
  Listed("video", Location::ShopItemCoins, AdType::RewardedVideo, true);
  Listed("banner", Location::GameScreen, AdType::Banner, true);
  Listed("rewinter", Location::LevelComplete, AdType::RewardedInterstitial, true);
  Listed("open", Location::Resume, AdType::AppOpen, true);
  network.calls.clear();
  log.Clear();

  ads->ShowInterstitial(Location::LevelEnd);
  EXPECT_FALSE(ads->IsInterstitialAvailable(Location::LevelEnd));
  EXPECT_FALSE(ads->IsRewardedVideoEnabled(Location::ShopItemCoins));
  EXPECT_FALSE(ads->IsRewardedVideoReady(Location::ShopItemCoins));
  ads->PlayVideoForItem(nullptr, Location::ShopItemCoins);
  ads->ShowBanner(Location::GameScreen);
  EXPECT_FALSE(ads->IsRewardedInterstitialReady(Location::LevelComplete));
  ads->ShowRewardedInterstitial(Location::LevelComplete);
  ads->ShowAppOpen(Location::Resume);
  EXPECT_FALSE(ads->IsAppOpenAvailable(Location::Resume));
  std::vector<std::string> lines;
  for (const auto& l : log.lines()) lines.push_back(l.text);
  // ElementsAre fixes both the order and the number of lines. ShowInterstitial and
  // IsInterstitialAvailable give one line each and ShowBanner gives two; the rewarded,
  // rewarded-interstitial and app-open calls must therefore refuse silently.
  EXPECT_THAT(lines, ElementsAre("INTERSTITIAL SHOWINTERSTITIAL NOT INITIALIZED ",
                                 "INTERSTITIAL ADS_INT ON START  IsInterstitialAvailable ADS NOT INITIALIZED ",
                                 "<color=white>Dialog ADS MANAGER - SHOW BANNER : GameScreen</color>",
                                 "<color=white>Dialog ADS MANAGER - BANNER - NOT INITIALIZED - HIDE</color>"));
  EXPECT_TRUE(network.calls.empty());
  // The refused calls must not store their location either, or a later reward would be routed by a
  // video that was never asked for successfully.
  EXPECT_EQ(ads->currentLocation, Location::Start);

  // Hiding the banner passes no gate.
  ads->HideBanner(Location::GameScreen);
  EXPECT_THAT(network.calls, ElementsAre("Hide banner_unit"));
  EXPECT_TRUE(log.Contains("<color=white>Dialog ADS MANAGER - HIDE BANNER LOCATION : GameScreen</color>"));
}

TEST_F(AdsManagerTest, InitialisedTheFirstPlacementWhoseLimitsAllowShows) {
  ads->allAdsInitialized = true;
  AdPlacementSettings* refused = Listed("first", Location::LevelEnd, AdType::Interstitial, true);
  // No level has been done yet, so this limit refuses and the search has to go on to the second
  // placement instead of giving up at the first match by location.
  refused->limitConditions = {LevelFrame(3)};
  Listed("second", Location::LevelEnd, AdType::Interstitial, true);
  Listed("elsewhere", Location::MainMenu, AdType::Interstitial, true);
  network.calls.clear();
  ads->ShowInterstitial(Location::LevelEnd);
  EXPECT_THAT(network.calls, ElementsAre("Show second_unit"));
  EXPECT_EQ(ads->currentLocation, Location::LevelEnd);
  EXPECT_TRUE(log.Contains("ADS MANAGER - Show interstitial: LevelEnd"));
  EXPECT_TRUE(log.Contains("INTERSTITIAL SHOWN"));
  EXPECT_TRUE(ads->IsInterstitialAvailable(Location::LevelEnd));
  // No interstitial is listed at Resume, so initialised ads alone are not enough: the search comes
  // back empty and the failure is logged.
  ads->ShowInterstitial(Location::Resume);
  EXPECT_TRUE(log.Contains("ADS MANAGER - CANNOT Show interstitial: Resume "));

  // A rewarded placement whose limits refuse is enabled but not ready.
  AdPlacementSettings* video = Listed("video", Location::ShopItemHints, AdType::RewardedVideo, true);
  // Limits count for readiness but not for being enabled. With LevelFrame(1) the video is enabled
  // at once and becomes ready after a single LevelDone, which is what the checks before and after
  // that call show.
  video->limitConditions = {LevelFrame(1)};
  EXPECT_TRUE(ads->IsRewardedVideoEnabled(Location::ShopItemHints));
  EXPECT_FALSE(ads->IsRewardedVideoReady(Location::ShopItemHints));
  EXPECT_TRUE(log.Contains("<color=white>IS REWARDED VIDEO ENABLED : TRUE</color>"));
  EXPECT_TRUE(log.Contains("<color=white>IS REWARDED VIDEO READY : FALSE</color>"));
  ads->LevelDone();
  EXPECT_TRUE(ads->IsRewardedVideoReady(Location::ShopItemHints));

  // A first unit that is not ready keeps the placement out where readiness is asked for.
  Listed("open", Location::Resume, AdType::AppOpen, false);
  EXPECT_FALSE(ads->IsAppOpenAvailable(Location::Resume));
  network.calls.clear();
  // Requesting must ignore readiness, since loading is how an unready unit gets an ad; the unit
  // that IsAppOpenAvailable has just turned down is still requested.
  ads->RequestAppOpen(Location::Resume);
  EXPECT_THAT(network.calls, ElementsAre("Request open_unit"));
}

TEST_F(AdsManagerTest, RemovedAdsTheTutorialAndTheBannerOffWindowStopTheirRequests) {
  ads->allAdsInitialized = true;
  Listed("inter", Location::LevelEnd, AdType::Interstitial, true);
  Listed("banner", Location::GameScreen, AdType::Banner, true);
  Listed("rewinter", Location::LevelComplete, AdType::RewardedInterstitial, true);
  network.calls.clear();

  // Ads are removed per location, so all three locations in use are named here. Four calls follow,
  // but the general purchase line is expected only twice, because the banner and the availability
  // check log lines of their own.
  economy.removed = {Location::LevelEnd, Location::GameScreen, Location::LevelComplete};
  ads->ShowInterstitial(Location::LevelEnd);
  ads->ShowBanner(Location::GameScreen);
  EXPECT_FALSE(ads->IsRewardedInterstitialReady(Location::LevelComplete));
  EXPECT_FALSE(ads->IsInterstitialAvailable(Location::LevelEnd));
  EXPECT_EQ(log.Count("Ads are removed due to purchase"), 2);
  EXPECT_TRUE(log.Contains("<color=white>Dialog ADS MANAGER - BANNER - PURCHASE - HIDE</color>"));
  EXPECT_TRUE(log.Contains("INTERSTITIAL ADS_INT ON START  IsInterstitialAvailable ADS REMOVED BY PURCHASE "));
  economy.removed.clear();

  // The purchase gate was cleared just before, so the tutorial is now the only thing in the way
  // and its own lines must appear.
  tutorial.unfinished = true;
  ads->ShowInterstitial(Location::LevelEnd);
  ads->ShowBanner(Location::GameScreen);
  EXPECT_EQ(log.Count("ADS MANAGER - INTERSTITIAL - TUTORIAL NOT FINISHED - HIDE"), 1);
  EXPECT_TRUE(log.Contains("<color=white>Dialog ADS MANAGER - BANNER - TUTORIAL NOT FINISHED - HIDE</color>"));
  EXPECT_TRUE(ads->IsRewardedInterstitialReady(Location::LevelComplete));  // no tutorial gate there
  tutorial.unfinished = false;

  auto* offer = CreateWith<RemoveBannerForXController>("Remove banner");
  (void)offer;
  // The banner-off window is kept in preferences as an end time in Unix seconds. Ending it 60 s
  // after the base time makes it run now, and moving the clock to 61 puts it in the past.
  engine::PreferencesExtension::SetLong(RemoveBannerForXController::kTimeEndKey, base.ToUnixSeconds() + 60);
  ads->ShowBanner(Location::GameScreen);
  EXPECT_TRUE(log.Contains("<color=white>Dialog ADS MANAGER - BANNER - VIDEO WATCHED - HIDE</color>"));
  // Nothing has cleared the list since the set-up, so this one check covers the purchase, tutorial
  // and window refusals together.
  EXPECT_TRUE(network.calls.empty());

  ClockAt(61);
  ads->ShowBanner(Location::GameScreen);
  EXPECT_TRUE(log.Contains("<color=white>Dialog ADS MANAGER - BANNER - SHOW BANNER</color>"));
  EXPECT_THAT(network.calls, ElementsAre("Show banner_unit"));
}

// No placement is listed, so PlayVideoForItem shows nothing and merely remembers the item and the
// location. The test then calls RewardVideoWatched itself, in place of the network reporting a
// finished video.
TEST_F(AdsManagerTest, AWatchedVideoIsRoutedByTheLocationItWasAskedFor) {
  ads->allAdsInitialized = true;
  auto* services = CreateWith<GameServicesController>("Game services");
  auto hintAsset = std::make_unique<engine::Asset>("hint pack");
  auto coinAsset = std::make_unique<engine::Asset>("coin pack");
  engine::Asset& hintPack = *hintAsset;
  engine::Asset& coinPack = *coinAsset;
  // Item types are looked up by address, so the cases below must use these same two assets.
  economy.itemTypes = {{&hintPack, services_testing::FakeEconomy::ItemType::Hints},
                       {&coinPack, services_testing::FakeEconomy::ItemType::Coins}};
  // One request and all that its reward should cause. The call lists are compared whole, so an
  // empty list asserts that the shell or the economy was not called; an empty `line` means that
  // the log is not checked.
  struct Case {
    Location location;
    engine::Asset* item;
    bool spinActive;
    std::vector<std::string> shellCalls, economyCalls;
    const char* line;
  };
  // At LevelEnd the item decides: a hint item gives the free hint, while a coin item or none
  // doubles the reward. SpinAgain depends on the spin dialog being active, and the remaining
  // locations hand the item to the economy, or log a line if there is none.
  const std::vector<Case> cases = {
      {Location::LevelEnd, &hintPack, false, {"FreeHintReward"}, {}, ""},
      {Location::LevelEnd, nullptr, false, {"DoubleReward"}, {}, ""},
      {Location::LevelEnd, &coinPack, false, {"DoubleReward"}, {}, ""},
      {Location::SpinAgain, nullptr, true, {}, {"VideoWatchedForSpinAgain"}, ""},
      {Location::SpinAgain, nullptr, false, {}, {}, "Greska: nije aktivan spin ekran"},
      {Location::ShopItemCoins, &coinPack, false, {}, {"ItemPurchased coin pack"}, ""},
      {Location::ShopItemHints, &hintPack, false, {}, {"ItemPurchased hint pack"}, ""},
      {Location::ShopItemSkips, &coinPack, false, {}, {"ItemPurchased coin pack"}, ""},
      {Location::BckupRVOffer, &coinPack, false, {}, {"ItemPurchased coin pack"}, ""},
      {Location::RemoveAdsForXHours, &coinPack, false, {}, {"ItemPurchased coin pack"},
       "REWARDED VIDEO WATCHED TO TURN OFF BANNER"},
      {Location::NonWatchers, &coinPack, false, {}, {"ItemPurchased coin pack"}, "NON WATCHER -> WATCHED REWARDED VIDEO"},
      {Location::ShopItemCoins, nullptr, false, {}, {}, "AdsManager: the video watched at ShopItemCoins was for no item"},
  };
  int watched = 0;
  for (const Case& c : cases) {
    const std::string name = engine::EnumName(c.location);
    shell.calls.clear();
    economy.calls.clear();
    log.Clear();
    economy.spinDialogActive = c.spinActive;
    ads->PlayVideoForItem(c.item, c.location);
    ads->RewardVideoWatched();
    EXPECT_EQ(shell.calls, c.shellCalls) << name;
    EXPECT_EQ(economy.calls, c.economyCalls) << name;
    if (*c.line) {
      EXPECT_TRUE(log.Contains(c.line)) << name;
    }
    // The count rises for each watched video, even where no reward could be given, so it reaches
    // 12 after the twelve cases. The increment sits in this line, and the next check relies on it
    // having run.
    EXPECT_EQ(Preferences::GetInt(AdsManager::kVideosWatchedKey), ++watched) << name;
    EXPECT_EQ(services->rewardedVideoWatchedBeforeLogin, watched) << name;
  }
  EXPECT_EQ(Preferences::GetString(AdsManager::kFirstVideoKey), "asasa");

  // A location without a reward is a logged error; the game goes on and no first-video mark is
  // written for it.
  Preferences::DeleteKey(AdsManager::kFirstVideoKey);
  log.Clear();
  ads->PlayVideoForItem(&coinPack, Location::MainMenu);
  ads->RewardVideoWatched();
  EXPECT_EQ(log.CountContaining("has no reward", engine::LogLevel::Error), 1);
  EXPECT_FALSE(Preferences::HasKey(AdsManager::kFirstVideoKey));
  // The counter still goes up, from 12 to 13, although this location gives no reward.
  EXPECT_EQ(Preferences::GetInt(AdsManager::kVideosWatchedKey), watched + 1);

  ads->RewardedInterstitialWatched();
  EXPECT_EQ(shell.calls.back(), "RewardedInterstitialReward");
}

TEST_F(AdsManagerTest, ADeferredBannerCheckRunsOnceASecondOfRealTimeAfterTheLastRequest) {
  // The first request would be due at 1 s and the second, made at 0.5 s, at 1.5 s. At 1.25 s
  // nothing may have run, at 1.75 s the check has run once, and two more seconds must not bring a
  // second run.
  ads->CheckBanner(false);
  RunFor(0.5);
  ads->CheckBanner(false);
  RunFor(0.75);
  EXPECT_FALSE(log.Contains("CHECK BANNER - IS IN GAMEPLAY"));
  RunFor(0.5);
  EXPECT_EQ(log.Count("<color=white>ADS MANAGER - CHECK BANNER - IS IN GAMEPLAY - FALSE - HIDE</color>"), 1);
  RunFor(2);
  EXPECT_EQ(log.CountContaining("CHECK BANNER - IS IN GAMEPLAY"), 1);

  // At once, and by the screens: shown only in gameplay with no level loading.
  shell.inGamePlay = true;
  ads->CheckBanner(true);
  EXPECT_EQ(log.Count("<color=white>ADS MANAGER - CHECK BANNER - IS IN GAMEPLAY - TRUE - SHOW</color>"), 1);
  shell.loading = true;
  ads->CheckBanner(true);
  // The count of two is the delayed check from above plus this one; a loading level hides the
  // banner even though the gameplay screen is still up.
  EXPECT_EQ(log.Count("<color=white>ADS MANAGER - CHECK BANNER - IS IN GAMEPLAY - FALSE - HIDE</color>"), 2);
}

TEST_F(AdsManagerTest, AnInitialisingNetworkInitialisesEveryUnit) {
  AdUnitId* unit = Unit("u", AdType::Interstitial, false);
  ads->adUnits.emplace_back(unit);
  // A network that does not start must leave the manager and its units untouched, and must not
  // block a later attempt. The single request at the end shows that the first call sent none.
  network.starts = false;
  ads->InitializeAllAds();
  EXPECT_FALSE(ads->allAdsInitialized);
  EXPECT_FALSE(unit->customAdInstance);
  network.starts = true;
  ads->InitializeAllAds();
  EXPECT_TRUE(ads->allAdsInitialized);
  EXPECT_TRUE(unit->customAdInstance);
  EXPECT_THAT(network.calls, ElementsAre("Request u"));
}

class AppOpenTest : public services_testing::ServicesFixture {
 protected:
  AppOpenTest() { CreateWith<AppOpenController>("App open"); }
  // The flag is static and outlives the component, so it is reset here to keep one test from
  // changing the next.
  ~AppOpenTest() override { AppOpenController::skipNextAppOpenOnResume = false; }
  // Plays one trip to the background: pause, let real time pass in steps of `frame`, resume. The
  // 119.9 s trip uses 0.1 s frames because 0.25 s steps do not divide it evenly.
  void AwayFor(double seconds, double frame = 0.25) {
    engine().SetPaused(true);
    RunFor(seconds, frame);
    engine().SetPaused(false);
  }
};

TEST_F(AppOpenTest, AResumeTellsWhetherAnAppOpenAdWouldBeDue) {
  // Exactly 120 s already counts as long enough; just below it, 119.9 s does not.
  AwayFor(120);
  EXPECT_EQ(log.Count("AppOpenController 120 sec or more out of app"), 1);
  AwayFor(119.9, 0.1);
  EXPECT_EQ(log.Count("AppOpenController less then 120 sec out of app"), 1);

  AppOpenController::skipNextAppOpenOnResume = true;
  tutorial.activeOnLevel = true;
  log.Clear();
  AwayFor(200);
  std::vector<std::string> lines;
  for (const auto& l : log.lines()) lines.push_back(l.text);
  EXPECT_THAT(lines, ElementsAre("TUTORIAL LEVEL - DO NOT SHOW AD"));
  EXPECT_TRUE(AppOpenController::skipNextAppOpenOnResume);  // kept for the next resume
  tutorial.activeOnLevel = false;
  AwayFor(200);
  EXPECT_TRUE(log.Contains("AppOpenController skipNextAppOpenOnResume"));
  EXPECT_FALSE(AppOpenController::skipNextAppOpenOnResume);
}

// A value without a name of its own gives "unknown", so a cast from an arbitrary number still
// yields a usable string.
TEST(InterstitialSettingsTest, EventNamesAndPacing) {
  EXPECT_EQ(Ads::InterstitialSettings::GetEventNameForLocation(Ads::InterstitialSettings::InterstitialLocation(3)),
            "unknown");
  EXPECT_EQ(Ads::InterstitialSettings::GetEventNameForLocation(Ads::InterstitialSettings::InterstitialLocation::GameOver),
            "game_over");
}

class InterstitialPacingTest : public services_testing::ServicesFixture {};

TEST_F(InterstitialPacingTest, ALocationWaitsItsSecondsAfterItsLastInterstitial) {
  using Loc = Ads::InterstitialSettings::InterstitialLocation;
  Ads::InterstitialSettings settings;
  settings.locations = {{Loc::SessionStart, 30, -1000}, {Loc::All, 90, -1000}};
  EXPECT_TRUE(settings.IsInterstitialAvailable(Loc::SessionStart));
  EXPECT_TRUE(settings.IsInterstitialAvailable(Loc::GameOver));  // no entry
  settings.InterstitialShown(Loc::SessionStart);
  RunFor(30);
  // The wait must be exceeded, not just met: at exactly 30 s the location is still closed, and one
  // frame later, at 30.25 s, it opens.
  EXPECT_FALSE(settings.IsInterstitialAvailable(Loc::SessionStart));
  RunFor(0.25);
  EXPECT_TRUE(settings.IsInterstitialAvailable(Loc::SessionStart));
  settings.isLimitForAllActive = true;
  // The 30 s wait of SessionStart is over by now, so the refusal comes from the shared 90 s entry,
  // which applies to other locations once the limit for all is active.
  settings.InterstitialShown(Loc::All);
  EXPECT_FALSE(settings.IsInterstitialAvailable(Loc::SessionStart));
}

}  // namespace
