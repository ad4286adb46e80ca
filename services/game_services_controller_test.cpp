/*
 * Tests the hub's tallies and their replay at sign-in, the saving and timing of single
 * achievements, and the Apple controller. GameServicesTest builds achievements in code and
 * registers them with the hub; AppleGameCenterTest adds a scripted platform whose answers the
 * tests choose in advance and which arrive on a later Step. The clock is set by hand, so time
 * limits are checked to the minute.
 */
#include "services/game_services_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/preferences.h"
#include "engine/platform/social_platform.h"
#include "services/custom_apple_game_center_controller.h"
#include "services/services_test_fixture.h"
#include "services/single_achievement.h"

namespace {

using engine::Preferences;
using GameServices::CustomAppleGameCenterController;
using GameServices::SingleAchievement;
using AchName = SingleAchievement::AchievementName;
using AchType = SingleAchievement::AchievementType;

class GameServicesTest : public services_testing::ServicesFixture {
 protected:
  GameServicesTest() {
    // A known starting time; tests that depend on elapsed minutes move it themselves.
    SetLocalNow(2024, 3, 5, 12, 0, 0);
    hub = CreateWith<GameServicesController>("Game services");
  }

  // Builds an achievement, enables it and adds it to the hub's list. The order of calls is the
  // list order, which matters for one-off events.
  SingleAchievement* Achievement(AchName name, AchType type, bool incremental, int steps, int minutes = 0) {
    auto a = std::make_unique<SingleAchievement>();
    a->achievementName = name;
    a->achievementType = type;
    a->isIncremental = incremental;
    a->steps = steps;
    a->numberOfMinutes = minutes;
    a->OnEnable();
    hub->achievements.emplace_back(a.get());
    // The fixture owns the object for the whole test; the hub and the returned pointer only refer
    // to it.
    owned.push_back(std::move(a));
    return owned.back().get();
  }

  GameServicesController* hub = nullptr;
  std::vector<std::unique_ptr<SingleAchievement>> owned;
};

TEST_F(GameServicesTest, EventsWhileSignedOutAreTalliedAndReplayedAtSignIn) {
  // Two goals of the same type, 3 and 6 hints, show that one event advances both: three hints
  // complete the first and leave the second at 3 of 6.
  SingleAchievement* hints3 = Achievement(AchName::USE_HINT_3_TIMES, AchType::USE_HINT_X_TIMES, true, 3);
  SingleAchievement* hints6 = Achievement(AchName::USE_HINT_6_TIMES, AchType::USE_HINT_X_TIMES, true, 6);
  SingleAchievement* skip1 = Achievement(AchName::USE_SKIP_1_TIME, AchType::USE_SKIP_X_TIMES, false, 0);
  SingleAchievement* videos = Achievement(AchName::WATCH_5_REWARDED_VIDEOS, AchType::WATCH_VIDEO_X_TIMES, true, 5);
  SingleAchievement* levels = Achievement(AchName::COMPLETE_10_LEVELS, AchType::COMPLETE_X_LEVELS, true, 10);
  SingleAchievement* timed = Achievement(AchName::FINISH_3_LEVELS_IN_10_MINUTES, AchType::FINISH_X_LEVELS_IN_Y_MINUTES, true, 3, 10);
  SingleAchievement* tutorial = Achievement(AchName::TUTORIAL_COMPLETED, AchType::TUTORIAL_COMPLETED, false, 0);
  SingleAchievement* minigames = Achievement(AchName::FINISH_10_MINIGAMES, AchType::FINISH_X_MINIGAMES, true, 10);

  for (int i = 0; i < 3; ++i) hub->HintUsed();
  hub->SkipUsed();
  hub->SkipUsed();
  hub->RewardedVideoWatched();
  // Signed out, these reach the level tally only. The timed achievement sees them at the replay,
  // all at the same set time and so well within its ten minutes.
  for (int i = 0; i < 3; ++i) hub->LevelComplete();
  hub->TutorialCompleted();
  hub->SendScoreToLeaderboard(40);
  hub->SendScoreToLeaderboard(25);  // replaced, not added
  struct Tally {
    const char* key;
    int value;
  };
  const Tally before[] = {{GameServicesController::kHintsKey, 3},   {GameServicesController::kSkipsKey, 2},
                          {GameServicesController::kVideosKey, 1},  {GameServicesController::kMiniGamesKey, 0},
                          {GameServicesController::kTutorialKey, 1}, {GameServicesController::kAllLevelsKey, 0},
                          {GameServicesController::kLevelsKey, 3},  {GameServicesController::kScoreKey, 25}};
  // Checks the stored values, including 0 for the two events that never happened and 25 for the
  // replaced score.
  for (const Tally& t : before) EXPECT_EQ(Preferences::GetInt(t.key), t.value) << t.key;
  EXPECT_EQ(hub->hintsUsedBeforeLogin, 3);
  EXPECT_EQ(hub->scoreBeforeLogin, 25);
  // The achievements must stay untouched until the sign-in.
  EXPECT_EQ(hints3->stepsCompleted, 0);

  hub->LoggedIn();
  EXPECT_TRUE(hints3->achievementDone);
  EXPECT_EQ(hints6->stepsCompleted, 3);
  EXPECT_FALSE(hints6->achievementDone);
  EXPECT_TRUE(skip1->achievementDone);  // not incremental: the first event does it
  EXPECT_EQ(videos->stepsCompleted, 1);
  EXPECT_EQ(levels->stepsCompleted, 3);
  EXPECT_TRUE(timed->achievementDone);  // three completions within ten minutes of this run
  EXPECT_TRUE(tutorial->achievementDone);
  EXPECT_EQ(minigames->stepsCompleted, 0);
  for (const Tally& t : before) {
    // The replay writes 0 and does not delete the key, so a key that held a tally must still
    // exist. For the tallies that were 0, a missing key is accepted as well.
    EXPECT_TRUE(Preferences::HasKey(t.key) || t.value == 0) << t.key;
    EXPECT_EQ(Preferences::GetInt(t.key), 0) << t.key;
  }
  EXPECT_EQ(hub->hintsUsedBeforeLogin, 0);
  EXPECT_EQ(hub->scoreBeforeLogin, 0);

  // Signed in, events go to the achievements at once and nothing is tallied.
  hub->MiniGameCompleted();
  EXPECT_EQ(minigames->stepsCompleted, 1);
  EXPECT_EQ(Preferences::GetInt(GameServicesController::kMiniGamesKey), 0);
  hub->SendScoreToLeaderboard(99);
  // Signed in, a score is not stored, so the key stays at the 0 written by the sign-in.
  EXPECT_EQ(Preferences::GetInt(GameServicesController::kScoreKey), 0);
}

TEST_F(GameServicesTest, ATimedAchievementNeedsItsStepsWithinItsMinutesInOneRun) {
  SingleAchievement* timed = Achievement(AchName::FINISH_3_LEVELS_IN_10_MINUTES, AchType::FINISH_X_LEVELS_IN_Y_MINUTES, true, 3, 10);
  hub->LoggedIn();
  // The three completions span 11 minutes against a limit of 10, so the third must not complete
  // the achievement.
  for (int minute : {0, 6, 11}) {  // 0 to 11: too long
    SetLocalNow(2024, 3, 5, 12, minute, 0);
    hub->LevelComplete();
  }
  EXPECT_FALSE(timed->achievementDone);
  // The window slides: the completion at minute 0 drops out and 6 to 16 spans exactly 10, which
  // still counts.
  SetLocalNow(2024, 3, 5, 12, 16, 0);  // 6, 11, 16: ten minutes exactly
  hub->LevelComplete();
  EXPECT_TRUE(timed->achievementDone);

  // Spread over two runs the times of the first are gone.
  auto next = std::make_unique<SingleAchievement>();
  next->achievementName = AchName::FINISH_5_LEVELS_IN_10_MINUTES;
  next->steps = 2;
  next->numberOfMinutes = 10;
  next->TimedStepCompleted();
  // Stands for the end of the first run, after one of the two steps needed.
  next->OnDisable();
  auto relaunched = std::make_unique<SingleAchievement>();
  relaunched->achievementName = AchName::FINISH_5_LEVELS_IN_10_MINUTES;
  relaunched->steps = 2;
  relaunched->numberOfMinutes = 10;
  relaunched->OnEnable();
  // The same name and the same clock time: if the first run's time had been kept, this second
  // completion would finish the achievement.
  relaunched->TimedStepCompleted();
  EXPECT_FALSE(relaunched->achievementDone);
}

TEST_F(GameServicesTest, AnAchievementSavesItsTenFieldsAsJsonAndLoadsThemBack) {
  SingleAchievement* a = Achievement(AchName::WATCH_10_REWARDED_VIDEOS, AchType::WATCH_VIDEO_X_TIMES, true, 10);
  a->googleAchId = "gp_watch10";
  a->appleAchId = "ios.watch10";
  a->steamAchId = "WATCH_10";
  a->numberOfMinutes = 4;
  // 7 of 10 steps, so the saved form holds a partly advanced achievement.
  a->StepCompleted(7);
  // The key ends in the achievement's name, while inside the JSON the name and the type are stored
  // as numbers. Changing the order of either enum would therefore change what saved data means.
  EXPECT_EQ(Preferences::GetString("AchievementSavedWATCH_10_REWARDED_VIDEOS"),
            R"({"isIncremental":true,"googleAchId":"gp_watch10","appleAchId":"ios.watch10","steamAchId":"WATCH_10",)"
            R"("achievementName":7,"achievementType":3,"steps":10,"stepsCompleted":7,"achievementDone":false,)"
            R"("numberOfMinutes":4})");
  auto loaded = std::make_unique<SingleAchievement>();
  // Only the name is set, because it selects the key. The values checked below must all come from
  // the stored JSON.
  loaded->achievementName = AchName::WATCH_10_REWARDED_VIDEOS;
  loaded->OnEnable();
  EXPECT_EQ(loaded->googleAchId, "gp_watch10");
  EXPECT_EQ(loaded->stepsCompleted, 7);
  EXPECT_EQ(loaded->achievementType, AchType::WATCH_VIDEO_X_TIMES);
  EXPECT_TRUE(loaded->isIncremental);
  // 7 loaded plus 3 reaches the 10 steps, which completes it.
  loaded->StepCompleted(3);
  EXPECT_TRUE(loaded->achievementDone);
  loaded->StepCompleted(5);  // done: ignored
  EXPECT_EQ(loaded->stepsCompleted, 10);
  loaded->ResetAchievement();
  // A reset removes the stored entry as well as the progress, so the next load finds nothing to
  // restore.
  EXPECT_FALSE(Preferences::HasKey("AchievementSavedWATCH_10_REWARDED_VIDEOS"));
  EXPECT_EQ(loaded->stepsCompleted, 0);
}

TEST_F(GameServicesTest, OneOffEventsMarkOnlyTheFirstAchievementOfTheirType) {
  SingleAchievement* first = Achievement(AchName::COMPLETE_ALL_LEVELS, AchType::COMPLETE_ALL_LEVELS, false, 0);
  // A different name but the same type, which is what the hub matches on; being second in the
  // list, it must be passed over.
  SingleAchievement* second = Achievement(AchName::COMPLETE_100_LEVELS, AchType::COMPLETE_ALL_LEVELS, false, 0);
  hub->AllLevelsCompleted();
  EXPECT_TRUE(hub->allLevelsCompletedBeforeLogin);
  // Signed out, the event is only remembered; the achievement is marked by the replay in LoggedIn.
  EXPECT_FALSE(first->achievementDone);
  hub->LoggedIn();
  EXPECT_TRUE(first->achievementDone);
  EXPECT_FALSE(second->achievementDone);
}

TEST_F(GameServicesTest, AScreenAskedForBeforeSignInIsShownAtSignInTheAchievementsFirst) {
  hub->Initialize();
  EXPECT_TRUE(log.Contains("GAME CENTER - NOT LOGGED IN - INITIALIZE"));
  // The leaderboard is asked for first on purpose, to show that the choice at sign-in does not
  // follow the order of the requests.
  hub->ShowLeaderboard();
  hub->ShowAchievements();
  EXPECT_TRUE(hub->showLeaderboardBeforeLogin);
  log.Clear();
  hub->LoggedIn();
  EXPECT_EQ(log.Count("GAME CENTER SHOW ACHIEVEMENTS"), 1);
  EXPECT_EQ(log.Count("GAME CENTER SHOW LEADERBOARD"), 0);
  EXPECT_FALSE(hub->showAchievementsBeforeLogin);
  // The leaderboard request is dropped, not kept for later, although its screen was not shown.
  EXPECT_FALSE(hub->showLeaderboardBeforeLogin);
  EXPECT_FALSE(log.Contains("NOT LOGGED IN"));

  // Only the leaderboard asked for: it is repeated.
  hub->loggedIn = false;
  // The sign-in above cleared both requests, so this one stands alone and the leaderboard gets its
  // turn.
  hub->ShowLeaderboard();
  log.Clear();
  hub->LoggedIn();
  EXPECT_EQ(log.Count("GAME CENTER SHOW LEADERBOARD"), 1);
}

class AppleGameCenterTest : public GameServicesTest {
 protected:
  AppleGameCenterTest() {
    auto p = std::make_unique<engine::ScriptedSocialPlatform>();
    // The plain pointer is taken before the move hands ownership to engine::Social; the tests use
    // it to script answers and read what was reported.
    platform = p.get();
    engine::Social::SetPlatform(std::move(p));
    apple = CreateWith<CustomAppleGameCenterController>("Apple");
    apple->leaderboardId = "lb.main";
  }
  engine::ScriptedSocialPlatform* platform = nullptr;
  CustomAppleGameCenterController* apple = nullptr;
};

TEST_F(AppleGameCenterTest, OnlyTheFirstInitializeOfAnInstallationAsksForSignIn) {
  platform->signInAnswer = false;
  apple->Initialize();
  // The platform's answer arrives with the Step, not within Initialize.
  Step();
  EXPECT_TRUE(log.Contains("GAME CENTER - APPLE CONTROLLER - PROCESS AUTHENTICATION - FAILED"));
  EXPECT_TRUE(log.Contains("Ach, Failed to authenticate"));
  // The key is stored although the sign-in failed, and it is what marks the one request as used.
  EXPECT_EQ(Preferences::GetString(CustomAppleGameCenterController::kLogInCalledKey), "sss");
  log.Clear();
  // The platform would now accept, so the missing log line and loggedIn still being false show
  // that no second request was made.
  platform->signInAnswer = true;
  apple->Initialize();
  Step();
  EXPECT_FALSE(log.Contains("PROCESS AUTHENTICATION"));
  EXPECT_FALSE(apple->loggedIn);
}

TEST_F(AppleGameCenterTest, ASignInFromTheAchievementsScreenReplaysTheTalliesAndOpensTheScreen) {
  SingleAchievement* hints = Achievement(AchName::USE_HINT_3_TIMES, AchType::USE_HINT_X_TIMES, true, 3);
  // Tallied while signed out, so that the sign-in below has something to replay.
  hub->HintUsed();
  platform->signInAnswer = true;
  platform->achievements = {{"ach.hint3", 0, false}};
  apple->ShowAchievements();
  EXPECT_TRUE(log.Contains("GAME CENTER - APPLE CONTROLLER - NOT LOGGED IN - SHOW ACHIEVEMENTS UI AFTER LOGIN"));
  // Asking for the screen only starts the sign-in. It takes two Steps to open: one for the sign-in
  // answer, one for the loaded achievements.
  EXPECT_EQ(platform->achievementsShown, 0);
  Step();  // the sign-in answer
  EXPECT_TRUE(apple->loggedIn);
  // The Apple controller passes its sign-in on to the hub, which then replays the tallied hint.
  EXPECT_TRUE(hub->loggedIn);
  EXPECT_EQ(hints->stepsCompleted, 1);
  Step();  // the loaded achievements
  EXPECT_TRUE(log.Contains("Ach, Got 1 achievements"));
  EXPECT_TRUE(log.Contains("GAME CENTER - APPLE CONTROLLER - PROCESS LOADED ACHIEVEMENTS - ShowAch"));
  EXPECT_EQ(platform->achievementsShown, 1);

  apple->PublishScoreToLeaderboard(120);
  // 140 is above the full 100 percent; the report checked below must carry 100.
  apple->SetAchievementProgress("ach.hint3", 140);
  Step();
  ASSERT_EQ(platform->scoreReports.size(), 1u);
  EXPECT_EQ(platform->scoreReports[0].id, "lb.main");
  ASSERT_EQ(platform->progressReports.size(), 1u);
  EXPECT_EQ(platform->progressReports[0].value, 100);
  EXPECT_TRUE(log.Contains("GAME CENTER - APPLE CONTROLLER - PUBLISH SCORE TO LEADERBOARD - SUCCESS - Leaderboard, "
                           "Successfully reported score"));
  EXPECT_TRUE(log.Contains("Ach, Successfully reported achievement progress"));
}

TEST_F(AppleGameCenterTest, SignedOutReportsDoNothing) {
  apple->UnlockAch("a1");
  apple->PublishScoreToLeaderboard(5);
  apple->SetAchievementProgress("a1", 50);
  // Gives a report that had been queued a frame to reach the platform, so the empty lists below
  // mean that none was made.
  Step();
  EXPECT_TRUE(platform->progressReports.empty());
  EXPECT_TRUE(platform->scoreReports.empty());
  EXPECT_TRUE(log.Contains("GAME CENTER - APPLE CONTROLLER - UNLOCK ACH : a1 NOT LOGGED IN"));
  EXPECT_TRUE(log.Contains("GAME CENTER - APPLE CONTROLLER - PUBLISH SCORE TO LEADERBOARD NOT LOGGED IN - NOTHING"));
  EXPECT_TRUE(log.Contains("GAME CENTER - APPLE CONTROLLER - SET ACHIEVEMENTS PROGRESS NOT LOGGED IN"));
}

}  // namespace
