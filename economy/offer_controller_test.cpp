/*
 * Checks the offer controller at two depths. SpecialOfferTest covers the questions that need only
 * a few preferences, while OfferLifeTest plays whole lives of an offer by moving the clock and
 * relaunching with the saves kept. Most of the checks read three places together: the items'
 * active flags, the stored keys and the exact log lines, so rewording a log text or renaming a key
 * breaks them. The keys are written out as literals instead of using the controller's constants,
 * which pins the names that existing saves depend on.
 */
#include "economy/offer_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "economy/economy_test_fixture.h"
#include "economy/economy_ui.h"
#include "economy/offer_timer.h"
#include "engine/data/preferences.h"
#include "engine/testing/engine_fixture.h"
#include "engine/ui/rich_text.h"
#include "shell/level_order.h"

namespace {

using Economy::Items::SpecialOfferItem;
using engine::DateTime;
using engine::DateTimeKind;
using engine::Preferences;

// The smaller fixture: one controller with the standard pack and the non-watchers offer. The
// backup offer is left unset, and the items are members of the test, so it can change their flags
// directly.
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
  // Equal counts are not due, and neither is a shown count that has overtaken the activations, as
  // in 2 against 1. With 0 against 1 only the pack's active flag decides.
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
  // A refused question must leave no trace: neither the flag nor the key that would use up the one
  // activation.
  EXPECT_FALSE(nonWatchers.active);
  EXPECT_FALSE(Preferences::HasKey("timeOfActivationSO_rv_non_w"));
  EXPECT_EQ(log.Count("<color=cyan>SPECIAL OFFER SHOULD SHOW SPECIAL OFFER REWARDED VIDEO DIALOG RETURN FALSE</color>"), 1);
}

TEST_F(SpecialOfferTest, TheNonWatchersOfferActivatesOncePerInstall) {
  controller->ActivateNonWatchers();
  EXPECT_TRUE(nonWatchers.active);
  const std::string stamp = Preferences::GetString("timeOfActivationSO_rv_non_w");
  EXPECT_FALSE(stamp.empty());
  // Clearing the flag rules out the already-active refusal, so only the stored key can stop the
  // second call. The unchanged stamp shows that the key was not written again.
  nonWatchers.active = false;
  controller->ActivateNonWatchers();
  EXPECT_FALSE(nonWatchers.active);
  EXPECT_EQ(Preferences::GetString("timeOfActivationSO_rv_non_w"), stamp);
}

// The three offers on a settable wall clock, with the saves kept across relaunches. The standard
// pack lasts an hour, may activate from level 3 twice per install and rests a day after each run.
class OfferLifeTest : public economy_testing::EconomyFixture {
 public:
  // The start of the line only; the test that uses it appends the activation time and the closing
  // tag.
  static constexpr const char* kActivated = "<color=cyan>SPECIAL OFFER ACTIVATED -----------activated time-----------";

  OfferLifeTest() {
    // Comes before the first launch, so that what one launch stores is there for the next.
    KeepSaves();
    pack.remoteConfigId = "special_offer_3900_coins";
    pack.duration = 3600;
    pack.activateOnLevel = 3;
    pack.maxActivationCount = 2;
    pack.offerNorAvailableForXHours = 24;
    nonWatchers.activateOnLevel = 2;
    Launch(start);
  }

  // A launch at `utcNow`: the controller and a level order on the started level `levelIndex`.
  void Launch(DateTime utcNow, int levelIndex = 2) {
    Relaunch(utcNow);
    controller = CreateWith<SpecialOfferController>("Offers");
    controller->standard_pack = &pack;
    controller->s_offer_rv_non_watchers = &nonWatchers;
    controller->bckup_rv_offer = &backup;
    order = CreateWith<LevelOrder>("Order");
    order->SetEnabled(false);  // it only tells the started level
    order->startedLevelIndex = levelIndex;
    // The items belong to the test and outlive a relaunch, so their flags are cleared by hand as a
    // new process would find them. Set-up is left to the tests, which can then look at the state
    // before it.
    pack.active = nonWatchers.active = backup.active = false;
  }
  // The key must hold a valid packed date-time, since the parsed result is dereferenced without a
  // check.
  static DateTime Stored(const char* key) { return *DateTime::ParsePacked(Preferences::GetString(key)); }
  // The start is given in UTC while the controller stores DateTime::Now(), so expected times are
  // built from this value and not from the start.
  static DateTime LocalNow() { return DateTime::Now(); }

  const DateTime start{2024, 6, 1, 9, 0, 0, DateTimeKind::Utc};
  SpecialOfferController* controller = nullptr;
  LevelOrder* order = nullptr;
  SpecialOfferItem pack, nonWatchers, backup;
};

TEST_F(OfferLifeTest, AFreshInstallActivatesThePackOnceTheStartedLevelReachesItsThreshold) {
  controller->SetUpSpecialOffer();
  EXPECT_FALSE(pack.active);
  EXPECT_EQ(log.Count("<color=cyan>SPECIAL OFFER START: False Deactivate Status: False</color>"), 1);
  EXPECT_EQ(log.Count("<color=cyan>SPECIAL OFFER : special_offer_3900_coins DEACTIVATED NOTRUNFalse</color>"), 1);

  order->startedLevelIndex = 1;  // the second level: below the threshold, and not remembered
  controller->ZeroCoinsHints();
  EXPECT_FALSE(pack.active);
  // Index 1 is level 2, one short of the threshold of 3, which the log line names at its end.
  EXPECT_EQ(log.Count("<color=cyan>SPECIAL OFFER----------- ACTIVATE STANDARD PACK RETURN 4 LEVEL NOT REACHED-----------3</color>"), 1);
  // A refusal stores neither time nor count, so the next attempt starts from the same state.
  EXPECT_FALSE(Preferences::HasKey("activationTimeSpecialOffer"));
  EXPECT_FALSE(Preferences::HasKey("totalSpecialOffersActivated"));

  order->startedLevelIndex = 2;
  controller->ZeroCoinsHints();
  ASSERT_TRUE(pack.active);
  const DateTime now = LocalNow();
  EXPECT_EQ(Stored("activationTimeSpecialOffer"), now);
  EXPECT_EQ(controller->timeOfTerminationSpecialOffer, now.AddHours(1));
  // One hour of run and 24 hours of rest make 25 hours from the activation.
  EXPECT_EQ(Stored("SpecialOfferCoolOffTime"), now.AddHours(25));
  EXPECT_EQ(Preferences::GetInt("totalSpecialOffersActivated"), 1);
  EXPECT_EQ(log.Count(kActivated + now.ToString() + "</color>"), 1);
}

TEST_F(OfferLifeTest, ASecondTriggerIsRefusedAtTheFirstFailingStep) {
  struct Case {
    const char* what;
    std::function<void(OfferLifeTest&)> arrange;
    int step;
    const char* reason;
  };
  // Four cases spoil one condition each, and the last spoils two to show that the earlier check is
  // the one reported. The cool-off of one second ahead is kept as it is, because without a stored
  // activation the limit lies 25 hours from now.
  const Case cases[] = {
      {"the pack is on", [](OfferLifeTest& t) { t.pack.active = true; }, 1, "ALREADY ACTIVE"},
      {"the rest has not ended",
       [](OfferLifeTest&) { economy_ui::WriteDateTime("SpecialOfferCoolOffTime", DateTime::Now().AddSeconds(1)); }, 2,
       "NOT COOLED OFF"},
      {"activated as often as allowed", [](OfferLifeTest&) { Preferences::SetInt("totalSpecialOffersActivated", 2); }, 3,
       "ALREADY SHOWN MAX TIMES"},
      {"the level is too low", [](OfferLifeTest& t) { t.order->startedLevelIndex = 0; }, 4, "LEVEL NOT REACHED"},
      {"the pack is on and the level too low",
       [](OfferLifeTest& t) {
         t.pack.active = true;
         t.order->startedLevelIndex = 0;
       },
       1, "ALREADY ACTIVE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Launch(start);
    // The saves survive the launch, so what the previous case stored is removed. The count is then
    // put at 1, below the maximum of 2, which leaves the arranged condition as the reason for the
    // refusal.
    Preferences::DeleteAll();
    controller->SetUpSpecialOffer();
    Preferences::SetInt("totalSpecialOffersActivated", 1);
    c.arrange(*this);
    const int activated = Preferences::GetInt("totalSpecialOffersActivated");
    const bool wasActive = pack.active;
    // Dropping the earlier lines lets the counts below cover this one call.
    log.Clear();
    controller->ActivateSpecialOffer(SpecialOfferController::SpecialOfferType::StandardPack);
    EXPECT_EQ(log.CountContaining("ACTIVATE STANDARD PACK RETURN " + std::to_string(c.step) + " " + c.reason), 1);
    // One refusal line in total proves that the call ended there and did not run on to a later
    // check.
    EXPECT_EQ(log.CountContaining("ACTIVATE STANDARD PACK RETURN"), 1);
    EXPECT_EQ(pack.active, wasActive);
    EXPECT_EQ(Preferences::GetInt("totalSpecialOffersActivated"), activated);
    EXPECT_FALSE(Preferences::HasKey("activationTimeSpecialOffer"));
  }
  // Without a level order the threshold does not apply.
  Launch(start);
  Preferences::DeleteAll();
  // With its object destroyed the level order is no longer found, and the threshold of 3 is
  // skipped.
  engine::DestroyImmediate(&order->gameObject());
  controller->ActivateStandardPack();
  EXPECT_TRUE(pack.active);
}

TEST_F(OfferLifeTest, ARelaunchWithinTheDurationRestoresThePackCountedFromItsStoredActivation) {
  controller->SetUpSpecialOffer();
  controller->ActivateStandardPack();
  const DateTime activated = LocalNow();
  ASSERT_TRUE(pack.active);

  Launch(start.AddSeconds(10));
  EXPECT_FALSE(pack.active);  // nothing before set-up
  controller->SetUpSpecialOffer();
  ASSERT_TRUE(pack.active);
  // The time comes from the preferences and not from the relaunch, so ten seconds of the hour are
  // already used and 3590 remain, which reads 00:59:50.
  EXPECT_EQ(controller->timeOfActivationSpecialOffer, activated);
  EXPECT_EQ(controller->timeOfTerminationSpecialOffer, activated.AddHours(1));
  EXPECT_EQ(controller->GetDurationOfSpecialOffer(SpecialOfferController::SpecialOfferType::StandardPack), "00:59:50");
  EXPECT_EQ(log.Count("<color=cyan>SPECIAL OFFER : special_offer_3900_coins ACTIVATED TIME " + activated.ToString() +
                      "</color>"),
            1);

  // It runs out on the frame after its termination and stays out for good.
  SetClock(start.AddSeconds(3600 - 0.5));
  // The clock stands half a second before the end: this leaves a quarter of a second to go, and
  // the next half second passes the end by a quarter.
  RunFor(0.25);
  EXPECT_TRUE(pack.active);
  RunFor(0.5);
  EXPECT_FALSE(pack.active);
  EXPECT_EQ(Preferences::GetString("DeactivateSpecialOffer"), "asa");
  // More frames follow the expiry, yet the line appears once, because Update stops as soon as the
  // pack is off.
  EXPECT_EQ(log.CountContaining("SPECIAL OFFER DEACTIVATE SPECIAL OFFER STANDARD PACK UPDATE NOW : "), 1);
}

TEST_F(OfferLifeTest, ALaunchAfterTheDurationLeavesThePackOff) {
  controller->SetUpSpecialOffer();
  controller->ActivateStandardPack();
  Launch(start.AddSeconds(3600));
  // Exactly 3600 seconds have passed. Set-up asks for less than the duration, so the pack is over
  // at that very moment.
  controller->SetUpSpecialOffer();
  EXPECT_FALSE(pack.active);
  EXPECT_EQ(log.CountContaining(" AND PASSED </color>"), 1);
  // The marker comes from a purchase or from Update; a run that ended between launches leaves
  // none.
  EXPECT_FALSE(Preferences::HasKey("DeactivateSpecialOffer"));
}

TEST_F(OfferLifeTest, OnceBoughtOrExpiredNoLaterLaunchRestoresThePackThoughItMayActivateAgain) {
  controller->SetUpSpecialOffer();
  controller->ActivateStandardPack();
  controller->DeactivateSpecialOffer(&pack);  // bought
  EXPECT_FALSE(pack.active);

  // A day and an hour later the rest is over: it activates again within that run.
  Launch(start.AddHours(25));
  controller->SetUpSpecialOffer();
  // Both keys are stored by now, the activation and the marker, and the marker decides.
  EXPECT_FALSE(pack.active);
  EXPECT_EQ(log.Count("<color=cyan>SPECIAL OFFER START: True Deactivate Status: True</color>"), 1);
  // The launch falls exactly on the end of the rest, 25 hours after the activation, which no
  // longer blocks. The marker plays no part in activating.
  controller->ZeroCoinsHints();
  ASSERT_TRUE(pack.active);
  EXPECT_EQ(Preferences::GetInt("totalSpecialOffersActivated"), 2);

  // Ten seconds later the game starts again: the marker keeps it off.
  Launch(start.AddHours(25).AddSeconds(10));
  // Ten seconds into the second run its stored activation would still leave 3590 seconds, so only
  // the marker can be what keeps the pack off.
  controller->SetUpSpecialOffer();
  EXPECT_FALSE(pack.active);
  // And the count is used up for good.
  SetClock(start.AddHours(60));
  // The second rest ended 50 hours after the start, so at 60 hours the cool-off check passes and
  // the count of 2 out of 2 refuses.
  controller->ZeroCoinsHints();
  EXPECT_FALSE(pack.active);
  EXPECT_EQ(log.CountContaining("RETURN 3 ALREADY SHOWN MAX TIMES"), 1);
}

// The device clock set back a month: the stored activation lies in the future and counts as now
// (the pack runs its hour from now, not for a month), and the stored rest ends at most an hour
// and a day after that.
TEST_F(OfferLifeTest, TimesStoredInTheFutureCountAsNow) {
  controller->SetUpSpecialOffer();
  controller->ActivateStandardPack();
  ASSERT_TRUE(pack.active);

  // The activation now lies 30 days ahead, and the stored end of the rest a day and an hour beyond
  // that.
  const DateTime back = start.AddDays(-30);
  Launch(back);
  controller->SetUpSpecialOffer();
  ASSERT_TRUE(pack.active);
  const DateTime now = LocalNow();
  // Reading a future time also replaces the stored one, so the next launch counts from this
  // moment.
  EXPECT_EQ(Stored("activationTimeSpecialOffer"), now);
  EXPECT_EQ(controller->timeOfTerminationSpecialOffer, now.AddHours(1));
  EXPECT_EQ(controller->GetDurationOfSpecialOffer(SpecialOfferController::SpecialOfferType::StandardPack), "01:00:00");
  EXPECT_EQ(log.CountContaining("\"activationTimeSpecialOffer\" holds", engine::LogLevel::Warning), 1);

  // After the hour and a day's rest from now (not from the stored month ahead) it may come again.
  Launch(back.AddHours(25).AddSeconds(1));
  // The run that was counted from the set-back clock ended a day ago, so set-up leaves the pack
  // off.
  controller->SetUpSpecialOffer();
  EXPECT_FALSE(pack.active);
  // The stored rest still ends in the month ahead. It is cut to 25 hours after the corrected
  // activation, which passed one second ago, so the pack may come on.
  controller->ZeroCoinsHints();
  EXPECT_TRUE(pack.active);
  EXPECT_EQ(log.CountContaining("lies further ahead than a cool-off lasts", engine::LogLevel::Warning), 1);
}

TEST_F(OfferLifeTest, ThePackDoesNotExpireBeforeSetUpHasRun) {
  // Activating without set-up works, but leaves the every-frame expiry switched off.
  controller->ActivateStandardPack();
  ASSERT_TRUE(pack.active);
  SetClock(start.AddHours(2));
  // The clock is an hour past the termination, so with the expiry on the first of these frames
  // would end the pack.
  RunFrames(3);
  EXPECT_TRUE(pack.active);
  EXPECT_FALSE(Preferences::HasKey("DeactivateSpecialOffer"));
  EXPECT_FALSE(controller->allowUpdate);
}

TEST_F(OfferLifeTest, AStoredTimeThatIsNoDateTimeReadsAsMissing) {
  Preferences::SetString("activationTimeSpecialOffer", "yesterday");
  // One value is a word and the other a long run of digits; neither is accepted as a date-time.
  Preferences::SetString("SpecialOfferCoolOffTime", "99999999999999999999999");
  controller->SetUpSpecialOffer();
  EXPECT_FALSE(pack.active);
  EXPECT_TRUE(controller->allowUpdate);
  // Counted before the activation below, because that call reads the same key again.
  EXPECT_EQ(log.CountContaining("\"activationTimeSpecialOffer\" holds no date-time; read as missing"), 1);
  controller->ActivateStandardPack();  // the broken rest reads as an hour ago
  EXPECT_TRUE(pack.active);
  EXPECT_EQ(log.CountContaining("\"SpecialOfferCoolOffTime\" holds no date-time; read as missing"), 1);
  // The new activation writes over the unreadable end of the rest.
  EXPECT_EQ(Stored("SpecialOfferCoolOffTime"), LocalNow().AddHours(25));
}

TEST_F(OfferLifeTest, TheCountdownShowsHoursMinutesAndSecondsLeft) {
  using Type = SpecialOfferController::SpecialOfferType;
  struct Case {
    double secondsLeft;
    Type type;
    const char* text;
  };
  // 3661.9 seconds are cut to 3661, which is one hour, one minute and one second. The last two
  // rows have an hour left and still read zero, since only the standard pack has a countdown.
  const Case cases[] = {{360000, Type::StandardPack, "100:00:00"}, {3661.9, Type::StandardPack, "01:01:01"},
                        {59.5, Type::StandardPack, "00:00:59"},     {0.5, Type::StandardPack, "00:00:00"},
                        {0, Type::StandardPack, "00:00:00"},        {-3600, Type::StandardPack, "00:00:00"},
                        {3600, Type::StarterPack, "00:00:00"},      {3600, Type::NonWatchers, "00:00:00"}};
  for (const Case& c : cases) {
    // The countdown depends on this field alone, so no activation is needed to test it.
    controller->timeOfTerminationSpecialOffer = LocalNow().AddSeconds(c.secondsLeft);
    EXPECT_EQ(controller->GetDurationOfSpecialOffer(c.type), c.text) << c.secondsLeft;
  }
}

TEST_F(OfferLifeTest, TheNonWatchersOfferIsDueOnceForAPlayerWhoNeverWatchedAReadyVideo) {
  economy_testing::TestAds* ads = Ads();
  ads->ready = true;
  struct Case {
    const char* what;
    std::function<void(OfferLifeTest&)> arrange;
  };
  // Each row spoils one condition while the others hold. In the last row the stored text is no
  // time at all, which is enough because only the presence of the key counts.
  const Case refused[] = {
      {"the level is too low", [](OfferLifeTest& t) { t.order->startedLevelIndex = 0; }},
      {"a video was watched", [](OfferLifeTest&) { Preferences::SetInt("total_videos_watched", 1); }},
      {"no video is ready", [](OfferLifeTest& t) { t.ads->ready = false; }},
      {"it was offered before", [](OfferLifeTest&) { Preferences::SetString("timeOfActivationSO_rv_non_w", "x"); }},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    c.arrange(*this);
    // No dialog or activation has been counted for the pack and the backup offer is off, so this
    // answer rests on the non-watchers condition alone.
    EXPECT_FALSE(controller->ShouldShowSpecialOfferDialogOnLevelDone());
    EXPECT_FALSE(controller->ShouldShowSpecialOfferRewardedVideoDialogNonWatchers());
    EXPECT_FALSE(nonWatchers.active);
    // Restores the due state for the next row. Index 1 is level 2, which just meets this offer's
    // threshold of 2.
    Preferences::DeleteAll();
    order->startedLevelIndex = 1;
    ads->ready = true;
  }
  EXPECT_TRUE(controller->ShouldShowSpecialOfferDialogOnLevelDone());
  EXPECT_FALSE(nonWatchers.active);  // that test activates nothing
  EXPECT_TRUE(controller->ShouldShowSpecialOfferRewardedVideoDialogNonWatchers());
  EXPECT_TRUE(nonWatchers.active);
  EXPECT_EQ(Stored("timeOfActivationSO_rv_non_w"), LocalNow());
  // This clears the flag but leaves the stored key, so the offer does not become due again.
  controller->DeactivateNonWatchers();
  EXPECT_FALSE(controller->ShouldShowSpecialOfferRewardedVideoDialogNonWatchers());
  EXPECT_FALSE(nonWatchers.active);

  // A later launch still finds it offered; set-up leaves both video offers off.
  nonWatchers.active = backup.active = true;
  // Both flags were just set by hand, so it is set-up that switches them off. The key stays, and
  // the offer is still refused.
  controller->SetUpSpecialOffer();
  EXPECT_FALSE(nonWatchers.active);
  EXPECT_FALSE(backup.active);
  EXPECT_FALSE(controller->ShouldShowSpecialOfferRewardedVideoDialogNonWatchers());
}

TEST_F(OfferLifeTest, TheBackupOfferIsForPlayersWhoNeverWatchedARewardedVideo) {
  controller->ActivateSpecialOffer(SpecialOfferController::SpecialOfferType::BckupOffer);
  EXPECT_TRUE(backup.active);
  EXPECT_FALSE(controller->ShouldShowSpecialOfferRewardedVideoDialogBackupOffer());  // only with the switch
  // Switched off first, so that the check below shows whether the refused call turned it on.
  controller->DeactivateBckupOffer();
  Preferences::SetInt("rewarded_videos_watched", 1);
  controller->ActivateBckupOffer();
  EXPECT_FALSE(backup.active);
  // StarterPack falls to the default of the switch, and none of the three items changes.
  controller->ActivateSpecialOffer(SpecialOfferController::SpecialOfferType::StarterPack);
  EXPECT_FALSE(pack.active);
  EXPECT_FALSE(nonWatchers.active);
  EXPECT_FALSE(backup.active);
}

TEST_F(OfferLifeTest, ATimerLabelCountsDownOnceASecondAndHidesItsParentWhenThePackEnds) {
  controller->SetUpSpecialOffer();
  controller->ActivateStandardPack();
  engine::SceneObject* badge = Create("Badge");
  // The label sits under the badge because the timer hides its parent, not itself.
  engine::SceneObject* label = Create("Time", badge);
  auto* text = label->AddComponent<engine::RichText>();
  label->AddComponent<SpecialOfferTimer>();
  EXPECT_EQ(text->GetText(), "");  // the first tick comes with the next frame
  Step();
  // Whatever part of a second the frame took, cutting the fraction turns just under an hour into
  // 59 minutes and 59 seconds.
  EXPECT_EQ(text->GetText(), "00:59:59");  // a frame of the hour has gone
  RunFor(2);  // ticks one and two seconds after the timer came on
  EXPECT_EQ(text->GetText(), "00:59:58");
  controller->DeactivateSpecialOffer(&pack);
  // Ending the pack does not reach the label directly; the timer finds out on its next tick, so
  // another second has to pass.
  RunFor(1);
  EXPECT_FALSE(badge->activeSelf());
  // The last text stays as it was: the tick that hides the badge writes no new time.
  EXPECT_EQ(text->GetText(), "00:59:58");
}

}  // namespace
