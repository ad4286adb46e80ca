/*
 * Checks the event controller against the preferences store and the captured log. The reward tests
 * drive LogRewardWatched and compare the stored count and the markers, once step by step from the
 * start and once from a preset count. The others compare the exact log lines and the names and
 * values of the built events, with the cases chosen at the edges where a name appears or stops.
 */
#include "guidance/event_logging_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/preferences.h"
#include "engine/testing/engine_fixture.h"

namespace {

using engine::Preferences;
using ::testing::ElementsAre;
using ::testing::Optional;
using Event = EventLoggingController::Event;

class EventLoggingTest : public engine::testing::EngineFixture {
 protected:
  EventLoggingTest() { events = CreateWith<EventLoggingController>("Events"); }
  // Lists the markers present as "key=value" in the fixed order of the keys, so a test sees both
  // which ones exist and whether a value was overwritten.
  std::vector<std::string> Markers() {
    std::vector<std::string> out;
    for (const char* key : {"rw_watched_01", "rw_watched_03", "rw_watched_05", "rw_watched_10"})
      if (Preferences::HasKey(key)) out.push_back(std::string(key) + "=" + Preferences::GetString(key));
    return out;
  }
  EventLoggingController* events = nullptr;
};

TEST_F(EventLoggingTest, RewardedVideosAreCountedWithTheirMarkersStoredOnce) {
  struct Case {
    int count;
    std::vector<std::string> markers;
  };
  const Case cases[] = {
      {1, {"rw_watched_01=asd"}},
      {2, {"rw_watched_01=asd"}},
      {3, {"rw_watched_01=asd", "rw_watched_03=asd"}},
      {4, {"rw_watched_01=asd", "rw_watched_03=asd"}},
      {5, {"rw_watched_01=asd", "rw_watched_03=asd", "rw_watched_05=asd"}},
      {9, {"rw_watched_01=asd", "rw_watched_03=asd", "rw_watched_05=asd"}},
      {10, {"rw_watched_01=asd", "rw_watched_03=asd", "rw_watched_05=asd", "rw_watched_10=asd"}},
      {11, {"rw_watched_01=asd", "rw_watched_03=asd", "rw_watched_05=asd", "rw_watched_10=asd"}},
  };
  Preferences::SetString("rw_watched_03", "kept");  // a present marker is not written again
  int watched = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // The watched count carries over from one case to the next, so the cases must be listed with
    // rising counts; going from 5 to 9 takes four more calls.
    while (watched < c.count) {
      events->LogRewardWatched(nullptr);
      ++watched;
    }
    EXPECT_EQ(Preferences::GetInt(EventLoggingController::kRewardedVideosKey), c.count);
    EXPECT_EQ(events->rewarded_videos_watched, c.count);
    std::vector<std::string> expected = c.markers;
    // The table is written as if no marker were preset; this puts in the value that must survive
    // from count 3 on.
    for (std::string& m : expected)
      if (m == "rw_watched_03=asd") m = "rw_watched_03=kept";
    // At counts 1 and 2 the table lists no third marker, yet the preset one is in the store from
    // the beginning. It is appended at the end, out of key order, which is why the comparison
    // ignores order.
    if (c.count < 3) expected.push_back("rw_watched_03=kept");
    EXPECT_THAT(Markers(), ::testing::UnorderedElementsAreArray(expected));
  }
}

TEST_F(EventLoggingTest, AStoredNineBecomesTenWithEveryMissingMarker) {
  // Only the store holds 9 while the component's field is still 0, so reaching 10 proves that the
  // count is read from the store.
  Preferences::SetInt(EventLoggingController::kRewardedVideosKey, 9);
  events->LogRewardWatched(nullptr);
  EXPECT_EQ(Preferences::GetInt(EventLoggingController::kRewardedVideosKey), 10);
  EXPECT_THAT(Markers(),
              ElementsAre("rw_watched_01=asd", "rw_watched_03=asd", "rw_watched_05=asd", "rw_watched_10=asd"));
}

TEST_F(EventLoggingTest, AnEventIsWrittenBetweenSeparatorsOneLinePerValue) {
  events->LogEvent("shop_open", {{"from", "menu"}, {"coins", "12"}});
  // An event without values still writes its name and both separators: three lines after the five
  // of the first event.
  events->LogEvent("empty", {});
  std::vector<std::string> lines;
  for (const engine::LogLine& l : log.lines()) {
    EXPECT_EQ(l.level, engine::LogLevel::Info);
    lines.push_back(l.text);
  }
  // In the caller's order, not sorted by key.
  EXPECT_THAT(lines, ElementsAre("===========", "eventName: shop_open", "\t - from   :    menu",
                                 "\t - coins   :    12", "===========", "===========", "eventName: empty",
                                 "==========="));
}

TEST_F(EventLoggingTest, LevelIndexesHaveThreeDigitsAndOnlyListedLevelsNameAnEvent) {
  EXPECT_EQ(EventLoggingController::GetLevelIndexInFormat("level_", 7, "_x"), "level_007_x");
  EXPECT_EQ(EventLoggingController::GetLevelIndexInFormat("level_", 42, "_x"), "level_042_x");
  EXPECT_EQ(EventLoggingController::GetLevelIndexInFormat("level_", 123, "_x"), "level_123_x");

  EXPECT_THAT(EventLoggingController::LogujFirebaseLevelStarted("Office_01_01", 0).name, Optional(std::string("level_001_started")));
  EXPECT_THAT(EventLoggingController::LogujFirebaseLevelStarted("Office_01_01", 9).name, Optional(std::string("level_010_started")));
  EXPECT_EQ(EventLoggingController::LogujFirebaseLevelStarted("Office_01_01", 10).name, std::nullopt);
  // 0 and 4 fall in gaps of the reported list, and 41 lies just past its last entry, 40.
  for (int index : {0, 4, 41}) EXPECT_EQ(EventLoggingController::LogujFirebaseLevelCompleted("L", index).name, std::nullopt);
  const Event done = EventLoggingController::LogujFirebaseLevelCompleted("Office_09_01", 40);
  EXPECT_THAT(done.name, Optional(std::string("level_40_completed")));
  EXPECT_THAT(done.values, ElementsAre(std::pair<std::string, std::string>{"level_name", "Office_09_01"},
                                       std::pair<std::string, std::string>{"levelIndex", "40"}));

  events->SetUserProperty("tier", "gold");
  EXPECT_EQ(log.CountContaining("// --> SetUserProperty on Firebase tier  -  gold", engine::LogLevel::Error), 1);
}

}  // namespace
