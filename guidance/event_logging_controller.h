#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

class AdUnitId;

// Where the game reports events about play. No analytics service is part of the game, so the
// reports end here: a few debug lines, and the count of watched rewarded videos with its
// milestone markers in the preferences store.
class EventLoggingController : public engine::Component {
  ENGINE_TYPE(EventLoggingController, engine::Component)

 public:
  // An event as a report would send it: its name (none when the report sends nothing) and its
  // parameters in order.
  struct Event {
    std::optional<std::string> name;
    std::vector<std::pair<std::string, std::string>> values;
  };

  static constexpr const char* kRewardedVideosKey = "rewarded_videos_watched";

  static inline engine::Ref<EventLoggingController> instance;

  // The count most recently stored by `LogRewardWatched`.
  int rewarded_videos_watched = 0;

  void Awake() override;
  void OnDestroy() override;

  // "===========", "eventName: <name>", one "\t - <key>   :    <value>" per entry in the caller's
  // order, "===========".
  void LogEvent(const std::string& eventName, const std::vector<std::pair<std::string, std::string>>& values);
  void SetUserProperty(const std::string& propertyName, const std::string& prop_value);
  // prefix + the index with at least three digits + suffix.
  static std::string GetLevelIndexInFormat(const std::string& prefix, int current_level_index,
                                           const std::string& suffix);
  // One more watched rewarded video; the markers of the 1st, 3rd, 5th and 10th are stored once.
  void LogRewardWatched(AdUnitId* adUnitId);

  // The reports that would leave the device: they form their event and send it nowhere.
  static Event CoinsSpent(const std::string& item, int amount, int previousbalance);
  static Event LogujFirebaseLevelStarted(const std::string& levelName, int levelIndex);
  static Event LogujFirebaseLevelCompleted(const std::string& levelName, int levelIndex);
  void LogujFirebase(const std::string&) {}
  void LogAppsFlyer(const std::string&) {}
  void LogAppsFlyerParam(const std::string&, const std::map<std::string, std::string>&) {}
  void LogZeroEvent(const std::string&) {}
};
