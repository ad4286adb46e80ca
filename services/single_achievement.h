#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/registry.h"
#include "engine/platform/date_time.h"

namespace GameServices {

// One achievement of the game's own record: which events advance it and how far it has come,
// saved as JSON under "AchievementSaved" + its name at every change.
class SingleAchievement : public engine::Asset {
  ENGINE_TYPE(SingleAchievement, engine::Asset)

 public:
  // Stored as numbers: never reorder.
  enum class AchievementType : int32_t {
    TUTORIAL_COMPLETED = 0,
    USE_HINT_X_TIMES = 1,
    USE_SKIP_X_TIMES = 2,
    WATCH_VIDEO_X_TIMES = 3,
    COMPLETE_X_LEVELS = 4,
    COMPLETE_ALL_LEVELS = 5,
    FINISH_X_LEVELS_IN_Y_MINUTES = 6,
    FINISH_X_MINIGAMES = 7,
  };
  // Stored as numbers: never reorder. The numbers in the names are labels only.
  enum class AchievementName : int32_t {
    USE_HINT_3_TIMES = 0,
    USE_HINT_6_TIMES = 1,
    USE_HINT_9_TIMES = 2,
    USE_SKIP_1_TIME = 3,
    USE_SKIP_3_TIMES = 4,
    USE_SKIP_5_TIMES = 5,
    WATCH_5_REWARDED_VIDEOS = 6,
    WATCH_10_REWARDED_VIDEOS = 7,
    WATCH_20_REWARDED_VIDEOS = 8,
    WATCH_50_REWARDED_VIDEOS = 9,
    COMPLETE_10_LEVELS = 10,
    COMPLETE_50_LEVELS = 11,
    COMPLETE_100_LEVELS = 12,
    COMPLETE_ALL_LEVELS = 13,
    TUTORIAL_COMPLETED = 14,
    FINISH_3_LEVELS_IN_10_MINUTES = 15,
    FINISH_5_LEVELS_IN_10_MINUTES = 16,
    FINISH_10_MINIGAMES = 17,
    FINISH_30_MINIGAMES = 18,
    FINISH_50_MINIGAMES = 19,
  };
  static constexpr const char* kSaveKeyPrefix = "AchievementSaved";

  // Counted in steps (otherwise done at the first event).
  bool isIncremental = false;
  // The achievement's identifiers on the platforms (store-account configuration).
  std::string googleAchId;
  std::string appleAchId;
  std::string steamAchId;
  AchievementName achievementName = AchievementName::USE_HINT_3_TIMES;
  AchievementType achievementType = AchievementType::TUTORIAL_COMPLETED;
  int32_t steps = 0;
  int32_t stepsCompleted = 0;
  bool achievementDone = false;
  int32_t numberOfMinutes = 0;
  // Run time only: when each timed event of this run happened.
  std::vector<engine::DateTime> timesOfSteps;

  // Loaded: the saved JSON, when there is one. Unloaded: saved.
  void OnEnable() override;
  void OnDisable() override { Save(); }

  std::string SaveKey() const;
  void Save() const;
  // `numberOfSteps` more events; a done achievement ignores them.
  void StepCompleted(int numberOfSteps);
  // One timed event now: done when its latest `steps` events lie within `numberOfMinutes`.
  void TimedStepCompleted();
  void UnlockAchievement();
  void ResetAchievement();
};

}  // namespace GameServices
