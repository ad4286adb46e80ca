#include "economy/offer_controller.h"

#include <gtest/gtest.h>

#include "engine/data/preferences.h"
#include "engine/testing/engine_fixture.h"

namespace {

using Economy::Items::SpecialOfferItem;
using engine::Preferences;

class SpecialOfferTest : public engine::testing::EngineFixture {
 protected:
  SpecialOfferTest() {
    controller = CreateWith<SpecialOfferController>("Offers");
    pack.remoteConfigId = "special_offer_3900_coins";
    controller->standard_pack = &pack;
    controller->s_offer_rv_non_watchers = &nonWatchers;
  }
  SpecialOfferController* controller = nullptr;
  SpecialOfferItem pack, nonWatchers;
};

TEST_F(SpecialOfferTest, TheOfferDialogIsDueWhileShownLessOftenThanActivatedAndThePackIsOn) {
  struct Case {
    int shown, activated;
    bool active, due;
  };
  const Case cases[] = {{0, 0, true, false}, {0, 1, true, true}, {0, 1, false, false}, {1, 1, true, false},
                        {2, 1, true, false}, {1, 3, true, true}};
  for (const Case& c : cases) {
    Preferences::SetInt("totalSpecialOfferDialogsShown", c.shown);
    Preferences::SetInt("totalSpecialOffersActivated", c.activated);
    pack.active = c.active;
    EXPECT_EQ(controller->ShouldShowSpecialOfferDialog(), c.due) << c.shown << "/" << c.activated << " " << c.active;
  }
  EXPECT_EQ(controller->specialOfferOrigin, SpecialOfferController::SpecialOfferOrigin::Default);
}

TEST_F(SpecialOfferTest, NoRewardedVideoIsEverReadySoTheNonWatchersOfferIsNotDue) {
  EXPECT_FALSE(controller->ShouldShowSpecialOfferRewardedVideoDialogNonWatchers());
  EXPECT_FALSE(nonWatchers.active);
  EXPECT_FALSE(Preferences::HasKey("timeOfActivationSO_rv_non_w"));
  EXPECT_EQ(log.Count("<color=cyan>SPECIAL OFFER SHOULD SHOW SPECIAL OFFER REWARDED VIDEO DIALOG RETURN FALSE</color>"), 1);
}

TEST_F(SpecialOfferTest, TheNonWatchersOfferActivatesOncePerInstall) {
  controller->ActivateNonWatchers();
  EXPECT_TRUE(nonWatchers.active);
  const std::string stamp = Preferences::GetString("timeOfActivationSO_rv_non_w");
  EXPECT_FALSE(stamp.empty());
  nonWatchers.active = false;
  controller->ActivateNonWatchers();
  EXPECT_FALSE(nonWatchers.active);
  EXPECT_EQ(Preferences::GetString("timeOfActivationSO_rv_non_w"), stamp);
}

}  // namespace
