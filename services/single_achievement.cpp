/*
 * Advances one achievement and keeps its progress in the preferences as JSON, under a key built
 * from its achievementName. Enabling the asset applies the saved record to it; the step and unlock
 * methods then change the fields and write them back. They share achievementDone as a latch: once
 * it is set, further steps return early until a reset clears it.
 */
#include "services/single_achievement.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "engine/data/json_records.h"
#include "engine/data/preferences.h"

namespace GameServices {

// The key is made from the enumerator's name, not its number: USE_HINT_3_TIMES gives
// "AchievementSavedUSE_HINT_3_TIMES". Renaming an enumerator therefore leaves its saved progress
// behind, and two assets with the same achievementName share one record.
std::string SingleAchievement::SaveKey() const { return kSaveKeyPrefix + engine::EnumName(achievementName); }

void SingleAchievement::OnEnable() {
  const std::string key = SaveKey();
  // Without a record the asset keeps the values it was configured with.
  if (engine::Preferences::HasKey(key)) engine::JsonRecords::FromJsonOverwrite(engine::Preferences::GetString(key), *this);
}

void SingleAchievement::Save() const { engine::Preferences::SetString(SaveKey(), engine::JsonRecords::ToJson(*this)); }

void SingleAchievement::StepCompleted(int numberOfSteps) {
  if (achievementDone) return;
  if (isIncremental) {
    stepsCompleted += numberOfSteps;
    // Overshooting counts as done: with steps = 3, two calls of 2 bring the count to 4.
    achievementDone = stepsCompleted >= steps;
  } else {
    achievementDone = true;
  }
  // Saved even when not yet done, so that a partial count survives the run.
  Save();
}

void SingleAchievement::TimedStepCompleted() {
  if (achievementDone) return;
  timesOfSteps.push_back(engine::DateTime::Now());
  // At least one event is needed; with 0 the index below would lie one past the end.
  const size_t needed = size_t(std::max(steps, 1));
  if (timesOfSteps.size() < needed) return;
  // The oldest of the latest `needed` events: with 5 times recorded and steps = 3 it is index 2,
  // so indexes 2 to 4 form the window.
  const engine::DateTime first = timesOfSteps[timesOfSteps.size() - needed];
  // A span of exactly numberOfMinutes still completes. After a longer one the next event moves the
  // window on by one.
  if ((timesOfSteps.back() - first).TotalMinutes() > double(numberOfMinutes)) return;
  achievementDone = true;
  Save();
}

// Completes the achievement whatever its type or count; stepsCompleted stays as it was.
void SingleAchievement::UnlockAchievement() {
  achievementDone = true;
  Save();
}

void SingleAchievement::ResetAchievement() {
  achievementDone = false;
  stepsCompleted = 0;
  // The record is removed, not rewritten. A later Save, such as the one on disable, creates it
  // again with the cleared values.
  engine::Preferences::DeleteKey(SaveKey());
}

}  // namespace GameServices

using GameServices::SingleAchievement;

ENGINE_REGISTER_ENUM(SingleAchievement::AchievementType,
                     {"TUTORIAL_COMPLETED", SingleAchievement::AchievementType::TUTORIAL_COMPLETED},
                     {"USE_HINT_X_TIMES", SingleAchievement::AchievementType::USE_HINT_X_TIMES},
                     {"USE_SKIP_X_TIMES", SingleAchievement::AchievementType::USE_SKIP_X_TIMES},
                     {"WATCH_VIDEO_X_TIMES", SingleAchievement::AchievementType::WATCH_VIDEO_X_TIMES},
                     {"COMPLETE_X_LEVELS", SingleAchievement::AchievementType::COMPLETE_X_LEVELS},
                     {"COMPLETE_ALL_LEVELS", SingleAchievement::AchievementType::COMPLETE_ALL_LEVELS},
                     {"FINISH_X_LEVELS_IN_Y_MINUTES", SingleAchievement::AchievementType::FINISH_X_LEVELS_IN_Y_MINUTES},
                     {"FINISH_X_MINIGAMES", SingleAchievement::AchievementType::FINISH_X_MINIGAMES})

#define ACHIEVEMENT_NAME(n) {#n, SingleAchievement::AchievementName::n}
ENGINE_REGISTER_ENUM(SingleAchievement::AchievementName, ACHIEVEMENT_NAME(USE_HINT_3_TIMES),
                     ACHIEVEMENT_NAME(USE_HINT_6_TIMES), ACHIEVEMENT_NAME(USE_HINT_9_TIMES),
                     ACHIEVEMENT_NAME(USE_SKIP_1_TIME), ACHIEVEMENT_NAME(USE_SKIP_3_TIMES),
                     ACHIEVEMENT_NAME(USE_SKIP_5_TIMES), ACHIEVEMENT_NAME(WATCH_5_REWARDED_VIDEOS),
                     ACHIEVEMENT_NAME(WATCH_10_REWARDED_VIDEOS), ACHIEVEMENT_NAME(WATCH_20_REWARDED_VIDEOS),
                     ACHIEVEMENT_NAME(WATCH_50_REWARDED_VIDEOS), ACHIEVEMENT_NAME(COMPLETE_10_LEVELS),
                     ACHIEVEMENT_NAME(COMPLETE_50_LEVELS), ACHIEVEMENT_NAME(COMPLETE_100_LEVELS),
                     ACHIEVEMENT_NAME(COMPLETE_ALL_LEVELS), ACHIEVEMENT_NAME(TUTORIAL_COMPLETED),
                     ACHIEVEMENT_NAME(FINISH_3_LEVELS_IN_10_MINUTES), ACHIEVEMENT_NAME(FINISH_5_LEVELS_IN_10_MINUTES),
                     ACHIEVEMENT_NAME(FINISH_10_MINIGAMES), ACHIEVEMENT_NAME(FINISH_30_MINIGAMES),
                     ACHIEVEMENT_NAME(FINISH_50_MINIGAMES))
#undef ACHIEVEMENT_NAME

ENGINE_REGISTER_TYPE(GameServices::SingleAchievement) {
  t.Field("isIncremental", &SingleAchievement::isIncremental);
  t.Field("googleAchId", &SingleAchievement::googleAchId);
  t.Field("appleAchId", &SingleAchievement::appleAchId);
  t.Field("steamAchId", &SingleAchievement::steamAchId);
  t.Field("achievementName", &SingleAchievement::achievementName);
  t.Field("achievementType", &SingleAchievement::achievementType);
  t.Field("steps", &SingleAchievement::steps);
  t.Field("stepsCompleted", &SingleAchievement::stepsCompleted);
  t.Field("achievementDone", &SingleAchievement::achievementDone);
  t.Field("numberOfMinutes", &SingleAchievement::numberOfMinutes);
  t.Method("StepCompleted", &SingleAchievement::StepCompleted);
  t.Method("TimedStepCompleted", &SingleAchievement::TimedStepCompleted);
  t.Method("UnlockAchievement", &SingleAchievement::UnlockAchievement);
  t.Method("ResetAchievement", &SingleAchievement::ResetAchievement);
}
