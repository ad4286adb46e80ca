#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "services/single_achievement.h"

namespace GameServices {

// Counts the events that advance the achievements. Until the player signs in to the platform's
// game services the events are only tallied in "GSC_*" preferences keys; the sign-in replays the
// tallies into the achievements and carries out a screen request made before it.
class GameServicesController : public engine::Component {
  ENGINE_TYPE(GameServicesController, engine::Component)

 public:
  static constexpr const char* kHintsKey = "GSC_hintsUsedBeforeLogin";
  static constexpr const char* kSkipsKey = "GSC_skipsUsedBeforeLogin";
  static constexpr const char* kVideosKey = "GSC_rewardedVideoWatchedBeforeLogin";
  static constexpr const char* kMiniGamesKey = "GSC_miniGameCompletedBeforeLogin";
  static constexpr const char* kTutorialKey = "GSC_tutorialCompletedBeforeLogin";
  static constexpr const char* kAllLevelsKey = "GSC_allLevelsCompletedBeforeLogin";
  static constexpr const char* kLevelsKey = "GSC_levelsCompletedBeforeLogin";
  static constexpr const char* kScoreKey = "GSC_scoreBeforeLogin";

  static inline engine::Ref<GameServicesController> instance;

  std::vector<engine::Ref<SingleAchievement>> achievements;
  bool loggedIn = false;
  // Mirrors of the stored tallies.
  int32_t hintsUsedBeforeLogin = 0;
  int32_t skipsUsedBeforeLogin = 0;
  int32_t rewardedVideoWatchedBeforeLogin = 0;
  int32_t miniGameCompletedBeforeLogin = 0;
  bool tutorialCompletedBeforeLogin = false;
  bool allLevelsCompletedBeforeLogin = false;
  int32_t levelsCompletedBeforeLogin = 0;
  int32_t scoreBeforeLogin = 0;
  // Screen requests made while signed out (not stored).
  bool showAchievementsBeforeLogin = false;
  bool showLeaderboardBeforeLogin = false;

  void Awake() override;
  void OnDestroy() override;

  virtual void Initialize();
  void HintUsed();
  void SkipUsed();
  void RewardedVideoWatched();
  void MiniGameCompleted();
  void LevelComplete();
  void TutorialCompleted();
  virtual void AllLevelsCompleted();
  // Signed out: the score is stored (replacing the last one); signed in: nothing.
  void SendScoreToLeaderboard(int score);
  virtual void ShowAchievements();
  virtual void ShowLeaderboard();
  // The sign-in: every tally replayed into the achievements and set to 0, then the screen asked
  // for before it (the achievements first).
  void LoggedIn();
  void ResetAllAchievements();

 private:
  // Signed out: the key + 1, mirrored in `mirror`; signed in: one step for each achievement of
  // the type.
  void Counted(const char* key, int32_t& mirror, SingleAchievement::AchievementType type);
  void OneOff(const char* key, bool& mirror, SingleAchievement::AchievementType type);
  void StepAll(SingleAchievement::AchievementType type);
};

}  // namespace GameServices

// The hub is used by this name across the game.
using GameServices::GameServicesController;
