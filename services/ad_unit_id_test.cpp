/*
 * Checks the path from a network callback to an ad unit for the interstitial, banner and rewarded
 * instances. A test makes and initializes a unit, raises one of the instance's callback flags and
 * runs a frame, then looks at the unit, the log and the recorded network calls. Flags are raised
 * one at a time, because each expectation belongs to the poll of a single event. Work that waits a
 * second after a close is reached with RunFor.
 */
#include "services/ad_unit_id.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ad_test_fixture.h"
#include "services/ads_manager.h"
#include "services/app_open_controller.h"
#include "services/banner_x_button_in_app_manager.h"
#include "services/custom_ad_mob_banner_instance.h"
#include "services/custom_ad_mob_interstitial_instance.h"
#include "services/custom_ad_mob_rewarded_instance.h"

namespace {

using Location = AdPlacementSettings::Location;
using AdType = AdUnitId::AdType;
using ::testing::ElementsAre;

class AdUnitTest : public services_testing::AdsFixture {
 protected:
  // The flag is static and outlives a test. Left up by an opened ad, it would break the banner
  // test, which expects it to be down.
  ~AdUnitTest() override { AppOpenController::skipNextAppOpenOnResume = false; }
};

// The units start ready, so a load, which clears the flag, can be told from no load. InGameAdd
// gets its object but no component, so nothing loads and its flag is not checked.
TEST_F(AdUnitTest, InitializingMakesTheInstanceOfTheTypeAndLoads) {
  struct Case {
    AdType type;
    const char* object;
    bool component;
  };
  for (const Case& c : {Case{AdType::Interstitial, "adInstanceObjectInterstitial", true},
                        Case{AdType::NativeBanner, "adInstanceObjectNativeBanner", true},
                        Case{AdType::RewardedVideo, "adInstanceObjectRewardedVideo", true},
                        Case{AdType::InGameAdd, "adInstanceObjectInGameAdd", false}}) {
    network.calls.clear();
    AdUnitId* unit = Unit(c.object, c.type, true);
    unit->InitializeAd();
    ASSERT_TRUE(unit->adInstanceObject) << c.object;
    EXPECT_EQ(unit->adInstanceObject->name(), c.object);
    EXPECT_EQ(bool(unit->customAdInstance), c.component) << c.object;
    if (c.component) {
      EXPECT_FALSE(unit->isReady) << c.object;  // a load clears it
    }
  }
  // Unit() enables what it makes, so this one is switched off by hand. Its isReady is still true
  // at the end, which shows that HasAdReady needs both flags.
  AdUnitId* off = Unit("off", AdType::Banner, true);
  off->isEnabled = false;
  off->InitializeAd();
  EXPECT_FALSE(off->adInstanceObject);
  EXPECT_TRUE(log.Contains("ad unit inactive"));
  EXPECT_FALSE(off->HasAdReady());
}

TEST_F(AdUnitTest, TheInterstitialPollActsOnTheFlagsTheNetworkSet) {
  AdUnitId* unit = Unit("inter", AdType::Interstitial, false);
  unit->InitializeAd();
  EXPECT_THAT(network.calls, ElementsAre("Request inter"));
  // The unit holds its instance by the base class, while the callback flags belong to the concrete
  // one. The cast also proves that the right type was made.
  auto* instance = dynamic_cast<Ads::AdInterfaces::CustomAdMobInterstitialInstance*>(unit->customAdInstance.get());
  ASSERT_NE(instance, nullptr);
  Step();
  // The network's callbacks set flags; nothing happens until the next frame's poll.
  instance->onAdLoadedBool = true;
  EXPECT_FALSE(unit->HasAdReady());
  Step();
  EXPECT_TRUE(unit->HasAdReady());
  EXPECT_TRUE(log.Contains("HandleAdLoaded event received"));
  EXPECT_TRUE(log.Contains("ad loaded inter"));
  EXPECT_FALSE(instance->onAdLoadedBool);

  // Showing through a placement sets the unit's current placement, so the close below has
  // somewhere to record its time.
  AdPlacementSettings* p = Placement("p", Location::LevelEnd, {unit});
  EXPECT_TRUE(p->TryAndShowInterstitial());
  EXPECT_EQ(network.calls.back(), "Show inter");
  instance->onAdOpenedBool = true;
  Step();
  // Opening uses the loaded ad up; the unit is not ready again until another load succeeds.
  EXPECT_FALSE(unit->isReady);
  EXPECT_TRUE(AppOpenController::skipNextAppOpenOnResume);
  instance->onAdClosedBool = true;
  Step();
  EXPECT_TRUE(log.Contains("HandleAdClosed event received"));
  ASSERT_EQ(p->timesWhenShown->size(), 1u);  // the close is the shown time
  instance->onAdFailedToLoadBool = true;
  Step();
  EXPECT_TRUE(log.Contains("HandleFailedToReceiveAd event received  "));
}

TEST_F(AdUnitTest, ABannerCloseTakesItsButtonAwayAndAsksForTheNextBannerASecondLater) {
  engine::SceneObject* button = Create("Close button");
  // This component holds the button that the banner's close has to switch off.
  CreateWith<BannerXButtonInAppManager>("Banner button")->BannerXButton = button;
  AdUnitId* unit = Unit("banner", AdType::Banner, false);
  unit->InitializeAd();
  auto* instance = dynamic_cast<CustomAdMobBannerInstance*>(unit->customAdInstance.get());
  ASSERT_NE(instance, nullptr);
  Step();
  instance->onAdOpenedBool = true;
  Step();
  EXPECT_FALSE(AppOpenController::skipNextAppOpenOnResume);  // a banner never leaves the game
  // Drops the request made by the first load, so that an empty list after the close means nothing
  // has been asked for yet.
  network.calls.clear();
  instance->onAdClosedBool = true;
  Step();
  EXPECT_FALSE(button->activeSelf());
  EXPECT_TRUE(log.Contains("Custom Ad Mob Banner Instance REMOVE X BUTTON"));
  EXPECT_TRUE(network.calls.empty());
  RunFor(1.0);
  EXPECT_THAT(network.calls, ElementsAre("Request banner"));
  unit->HideAd();
  EXPECT_EQ(network.calls.back(), "Hide banner");
}

TEST_F(AdUnitTest, ARewardedVideoRoutesItsRewardWhenEarnedAndChecksASecondAfterTheClose) {
  // A reward is forwarded to AdsManager::instance, which the component sets in its constructor.
  // Without one the notice would end at the unit.
  CreateWith<AdsManager>("Ads");
  AdUnitId* unit = Unit("video", AdType::RewardedVideo, false);
  unit->InitializeAd();
  auto* instance = dynamic_cast<CustomAdMobRewardedInstance*>(unit->customAdInstance.get());
  ASSERT_NE(instance, nullptr);
  Step();
  instance->onAdLoadedBool = true;
  Step();
  EXPECT_TRUE(unit->HasAdReady());
  instance->onAdOpeningBool = true;
  Step();
  EXPECT_FALSE(unit->isReady);
  EXPECT_TRUE(AppOpenController::skipNextAppOpenOnResume);
  instance->onUserEarnedRewardBool = true;
  Step();
  EXPECT_TRUE(instance->didEarnReward);
  EXPECT_TRUE(log.Contains("HandleRewardedAdRewarded event received"));
  network.calls.clear();
  instance->onAdClosedBool = true;
  Step();
  // Still up in the frame of the close: the check runs a second later, clears the flag, and by
  // then the next video has been requested.
  EXPECT_TRUE(instance->didEarnReward);
  RunFor(1.0);
  EXPECT_FALSE(instance->didEarnReward);  // checked and cleared
  EXPECT_THAT(network.calls, ElementsAre("Request video"));
}

}  // namespace
