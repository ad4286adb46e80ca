/*
 * Turns play events into debug lines, stored counters or plain Event values. Only the
 * rewarded-video count and its markers last beyond a call's result: they live in the preferences
 * store, and the field is a copy of the stored count. The three static reports build their Event
 * from their arguments and, for spent coins, from the level singletons, without needing an
 * instance of this component.
 */
#include "guidance/event_logging_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "services/ad_unit_id.h"
#include "shell/level_manager.h"
#include "shell/level_order.h"
#include "shell/single_level.h"
#include "shell/version_controller.h"

namespace {

constexpr const char* kMarker = "asd";

void Mark(const char* key) {
  // A marker already present keeps its value, whatever it is, so repeated calls store nothing new.
  if (!engine::Preferences::HasKey(key)) engine::Preferences::SetString(key, kMarker);
}

std::vector<std::pair<std::string, std::string>> LevelValues(const std::string& levelName, int levelIndex) {
  return {{"level_name", levelName}, {"levelIndex", std::to_string(levelIndex)}};
}

}  // namespace

void EventLoggingController::Awake() { instance = this; }

void EventLoggingController::OnDestroy() {
  // Another component may have taken over the pointer in its own Awake; then it must stay set.
  if (instance == this) instance.reset();
}

void EventLoggingController::LogEvent(const std::string& eventName,
                                      const std::vector<std::pair<std::string, std::string>>& values) {
  engine::Debug::Log("===========");
  engine::Debug::Log("eventName: " + eventName);
  for (const auto& [key, value] : values) engine::Debug::Log("\t - " + key + "   :    " + value);
  engine::Debug::Log("===========");
}

void EventLoggingController::SetUserProperty(const std::string& propertyName, const std::string& prop_value) {
  engine::Debug::LogError("// --> SetUserProperty on Firebase " + propertyName + "  -  " + prop_value);
}

std::string EventLoggingController::GetLevelIndexInFormat(const std::string& prefix, int current_level_index,
                                                          const std::string& suffix) {
  const std::string digits = std::to_string(current_level_index);
  // Index 7 gives "007", 42 gives "042", and 123 or more gets no zeros and is never cut.
  const std::string zeros = current_level_index < 10 ? "00" : current_level_index < 100 ? "0" : "";
  return prefix + zeros + digits + suffix;
}

void EventLoggingController::LogRewardWatched(AdUnitId* /*adUnitId*/) {
  // The count goes on from the store, not from the field, so a fresh component continues the
  // earlier total.
  rewarded_videos_watched = engine::Preferences::GetInt(kRewardedVideosKey) + 1;
  engine::Preferences::SetInt(kRewardedVideosKey, rewarded_videos_watched);
  const int count = rewarded_videos_watched;
  // The tests are thresholds rather than equalities: a count that jumps from a stored 9 to 10 also
  // fills in markers 01, 03 and 05 if they are missing.
  if (count >= 1) Mark("rw_watched_01");
  if (count < 3) return;
  Mark("rw_watched_03");
  if (count < 5) return;
  Mark("rw_watched_05");
  if (count >= 10) Mark("rw_watched_10");
}

EventLoggingController::Event EventLoggingController::CoinsSpent(const std::string& item, int amount,
                                                                 int previousbalance) {
  const LevelOrder* order = LevelOrder::instance.get();
  // Without a LevelOrder the index counts as 0, so the event is named "level_001".
  const int number = (order ? order->startedLevelIndex : 0) + 1;
  const LevelManager* loader = LevelManager::instance.get();
  const std::string levelName = loader && loader->singleLevel ? loader->singleLevel->levelName : "Office_";
  return {GetLevelIndexInFormat("level_", number, ""),
          {{"level_name", levelName},
           {"level_index", std::to_string(number)},
           {"app_version", VersionController::GetCurrentVersionName()},
           {"item_name", item},
           {"value", std::to_string(amount)},
           {"previous_coins_balance", std::to_string(previousbalance)}}};
}

EventLoggingController::Event EventLoggingController::LogujFirebaseLevelStarted(const std::string& levelName,
                                                                                int levelIndex) {
  Event event{std::nullopt, LevelValues(levelName, levelIndex)};
  // The index counts from zero here: 0 gives "level_001_started" and 9 gives "level_010_started".
  // Outside that range the name stays empty but the values are still filled in.
  if (levelIndex >= 0 && levelIndex <= 9) event.name = GetLevelIndexInFormat("level_", levelIndex + 1, "_started");
  return event;
}

EventLoggingController::Event EventLoggingController::LogujFirebaseLevelCompleted(const std::string& levelName,
                                                                                  int levelIndex) {
  static constexpr int kReported[] = {1, 2, 3, 5, 10, 15, 20, 25, 30, 35, 40};
  Event event{std::nullopt, LevelValues(levelName, levelIndex)};
  // Unlike the started event, the index is used as it is, with no zeros added: 5 gives
  // "level_5_completed", while 4 is not listed and gives no name.
  if (std::find(std::begin(kReported), std::end(kReported), levelIndex) != std::end(kReported))
    event.name = "level_" + std::to_string(levelIndex) + "_completed";
  return event;
}

ENGINE_REGISTER_TYPE(EventLoggingController) {
  using C = EventLoggingController;
  t.Field("rewarded_videos_watched", &C::rewarded_videos_watched);
  t.Method("SetUserProperty", &C::SetUserProperty);
  t.Method("LogRewardWatched", &C::LogRewardWatched);
  t.Method("LogujFirebase", &C::LogujFirebase);
  t.Method("LogAppsFlyer", &C::LogAppsFlyer);
  t.Method("LogZeroEvent", &C::LogZeroEvent);
}
