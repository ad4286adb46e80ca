/*
 * Routes game events by one switch, loggedIn. While it is false, Counted and OneOff write the
 * event to preferences and to a mirror field; once it is true, the same methods advance the
 * matching achievements. LoggedIn flips the switch and then sends the stored tallies through the
 * public event methods again, so a replayed event takes the same path as a live one. Achievements
 * are matched by type, and null entries in the list are skipped.
 */
#include "services/game_services_controller.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"

using engine::Debug;
using engine::Preferences;
using AchievementKind = GameServices::SingleAchievement::AchievementType;

namespace GameServices {

void GameServicesController::Awake() {
  instance = this;
  // Each launch begins signed out, so events are tallied until LoggedIn is called.
  loggedIn = false;
}

void GameServicesController::OnDestroy() {
  if (instance == this) instance.reset();
}

void GameServicesController::Initialize() {
  Debug::Log("GAME CENTER - INITIALIZE");
  if (!loggedIn) Debug::Log("GAME CENTER - NOT LOGGED IN - INITIALIZE");
}

// Advances all achievements of the type, so one hint counts towards both a 3-hint and a 6-hint
// goal.
void GameServicesController::StepAll(AchievementKind type) {
  for (const auto& a : achievements)
    if (a && a->achievementType == type) a->StepCompleted(1);
}

void GameServicesController::Counted(const char* key, int32_t& mirror, AchievementKind type) {
  if (loggedIn) {
    StepAll(type);
    return;
  }
  // Counts on from the stored value, not from the mirror, which starts at 0 in a new run. With 2
  // stored and the mirror at 0, both become 3.
  mirror = Preferences::GetInt(key) + 1;
  Preferences::SetInt(key, mirror);
}

// Unlike Counted it stores a plain 1, so repeats while signed out do not add up. Signed in, only
// the first achievement of the type in list order is marked.
void GameServicesController::OneOff(const char* key, bool& mirror, AchievementKind type) {
  if (!loggedIn) {
    mirror = true;
    Preferences::SetInt(key, 1);
    return;
  }
  for (const auto& a : achievements)
    if (a && a->achievementType == type) {
      a->achievementDone = true;
      // The flag is set directly here and not through StepCompleted, so it has to be saved
      // explicitly.
      a->Save();
      return;
    }
}

void GameServicesController::HintUsed() { Counted(kHintsKey, hintsUsedBeforeLogin, AchievementKind::USE_HINT_X_TIMES); }
void GameServicesController::SkipUsed() { Counted(kSkipsKey, skipsUsedBeforeLogin, AchievementKind::USE_SKIP_X_TIMES); }
void GameServicesController::RewardedVideoWatched() {
  Counted(kVideosKey, rewardedVideoWatchedBeforeLogin, AchievementKind::WATCH_VIDEO_X_TIMES);
}
void GameServicesController::MiniGameCompleted() {
  Counted(kMiniGamesKey, miniGameCompletedBeforeLogin, AchievementKind::FINISH_X_MINIGAMES);
}

void GameServicesController::LevelComplete() {
  Counted(kLevelsKey, levelsCompletedBeforeLogin, AchievementKind::COMPLETE_X_LEVELS);
  // Signed out, the completion is kept in the level tally alone. Timed achievements receive it at
  // the replay, when LevelComplete runs again with loggedIn true.
  if (!loggedIn) return;
  for (const auto& a : achievements)
    if (a && a->achievementType == AchievementKind::FINISH_X_LEVELS_IN_Y_MINUTES) a->TimedStepCompleted();
}

void GameServicesController::TutorialCompleted() {
  OneOff(kTutorialKey, tutorialCompletedBeforeLogin, AchievementKind::TUTORIAL_COMPLETED);
}
void GameServicesController::AllLevelsCompleted() {
  OneOff(kAllLevelsKey, allLevelsCompletedBeforeLogin, AchievementKind::COMPLETE_ALL_LEVELS);
}

void GameServicesController::SendScoreToLeaderboard(int score) {
  // Signed out, the latest score replaces the stored one even if it is lower: 40 and then 25
  // leaves 25.
  if (loggedIn) return;
  scoreBeforeLogin = score;
  Preferences::SetInt(kScoreKey, score);
}

void GameServicesController::ShowAchievements() {
  Debug::Log("GAME CENTER SHOW ACHIEVEMENTS");
  if (loggedIn) return;
  Debug::Log("GAME CENTER SHOW ACHIEVEMENTS - NOT LOGGED IN");
  // Set only while signed out, so the repeat made by LoggedIn does not leave a new request behind.
  showAchievementsBeforeLogin = true;
}

void GameServicesController::ShowLeaderboard() {
  Debug::Log("GAME CENTER SHOW LEADERBOARD");
  if (loggedIn) return;
  Debug::Log("GAME CENTER SHOW LEADERBOARD - NOT LOGGED IN");
  showLeaderboardBeforeLogin = true;
}

void GameServicesController::LoggedIn() {
  // Must come before the replays: with loggedIn still false, each replayed event would go back
  // into its tally, which is then set to 0, and the achievements would get nothing.
  loggedIn = true;
  auto replay = [](const char* key, int32_t& mirror, auto event) {
    // The tally is read once, before the first event. A stored 3 calls the event three times; 0
    // calls it not at all. Because the key is then set to 0, a later LoggedIn does not replay the
    // same events.
    for (int i = Preferences::GetInt(key); i > 0; --i) event();
    Preferences::SetInt(key, 0);
    mirror = 0;
  };
  replay(kHintsKey, hintsUsedBeforeLogin, [this] { HintUsed(); });
  replay(kSkipsKey, skipsUsedBeforeLogin, [this] { SkipUsed(); });
  replay(kVideosKey, rewardedVideoWatchedBeforeLogin, [this] { RewardedVideoWatched(); });
  replay(kMiniGamesKey, miniGameCompletedBeforeLogin, [this] { MiniGameCompleted(); });
  auto replayFlag = [](const char* key, bool& mirror, auto event) {
    if (Preferences::GetInt(key) > 0) event();
    Preferences::SetInt(key, 0);
    mirror = false;
  };
  replayFlag(kTutorialKey, tutorialCompletedBeforeLogin, [this] { TutorialCompleted(); });
  replayFlag(kAllLevelsKey, allLevelsCompletedBeforeLogin, [this] { AllLevelsCompleted(); });
  // LevelComplete also feeds the timed achievements, so the replayed levels reach them in quick
  // succession, whatever time passed between the real completions.
  replay(kLevelsKey, levelsCompletedBeforeLogin, [this] { LevelComplete(); });
  // A score kept from before the sign-in is not reported (the hub reports nothing once signed in).
  if (const int score = Preferences::GetInt(kScoreKey); score > 0) SendScoreToLeaderboard(score);
  Preferences::SetInt(kScoreKey, 0);
  scoreBeforeLogin = 0;
  // At most one screen is opened. When both were asked for, the achievements win and the
  // leaderboard request is dropped with the flags below.
  if (showAchievementsBeforeLogin)
    ShowAchievements();
  else if (showLeaderboardBeforeLogin)
    ShowLeaderboard();
  showAchievementsBeforeLogin = false;
  showLeaderboardBeforeLogin = false;
}

// Resets the achievements alone; the stored tallies and their mirrors stay as they are.
void GameServicesController::ResetAllAchievements() {
  for (const auto& a : achievements)
    if (a) a->ResetAchievement();
}

}  // namespace GameServices

ENGINE_REGISTER_TYPE(GameServices::GameServicesController) {
  t.Field("achievements", &GameServicesController::achievements);
  t.Method("Initialize", &GameServicesController::Initialize);
  t.Method("HintUsed", &GameServicesController::HintUsed);
  t.Method("SkipUsed", &GameServicesController::SkipUsed);
  t.Method("RewardedVideoWatched", &GameServicesController::RewardedVideoWatched);
  t.Method("MiniGameCompleted", &GameServicesController::MiniGameCompleted);
  t.Method("LevelComplete", &GameServicesController::LevelComplete);
  t.Method("TutorialCompleted", &GameServicesController::TutorialCompleted);
  t.Method("AllLevelsCompleted", &GameServicesController::AllLevelsCompleted);
  t.Method("SendScoreToLeaderboard", &GameServicesController::SendScoreToLeaderboard);
  t.Method("ShowAchievements", &GameServicesController::ShowAchievements);
  t.Method("ShowLeaderboard", &GameServicesController::ShowLeaderboard);
  t.Method("LoggedIn", &GameServicesController::LoggedIn);
  t.Method("ResetAllAchievements", &GameServicesController::ResetAllAchievements);
}
