// The outside services of the bundled sample game (content/), as a player meets them: the launch
// starts them once (the local fallbacks: no ad network, no remote configuration), leaving the game
// hands its reminders to the host and coming back cancels them, focus changes count the play
// periods, and a later period's loading screen asks for the start-up again, which does nothing
// more. No error line on the way.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/content_system.h"
#include "engine/core/paths.h"
#include "engine/data/preferences.h"
#include "engine/platform/desktop_host_bridge.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/wall_clock.h"
#include "engine/testing/temp_folder.h"
#include "services/ads_manager.h"
#include "services/audio_ads_manager.h"
#include "services/firebase_custom_controller.h"
#include "services/game_services_controller.h"
#include "services/in_game_ads_manager.h"
#include "services/notifications_manager.h"
#include "services/user_earnings_controller.h"
#include "shell/shell_test_fixture.h"

namespace {

using engine::Preferences;
namespace fs = std::filesystem;

fs::path SourceFolder() {
  const char* source = std::getenv("ESCAPE_ROOM_SOURCE_DIR");
  return fs::path(source && *source ? source : ".");
}

class SampleServicesTest : public shell_testing::ShellFixture {
 protected:
  SampleServicesTest() {
    engine::Paths::SetDataFolder(data.path());
    engine::Paths::SetContentFolder(SourceFolder() / "content");
    RestartEngine();
  }
  ~SampleServicesTest() override {
    RestartEngine();
    engine::Paths::SetDataFolder({});
    engine::Paths::SetContentFolder("content");
  }
  // A launch at noon (local time), played until the loading screen has closed.
  void Launch(int day = 5) {
    ResetStatics();
    engine::WallClock::get().Set(engine::DateTime(2024, 3, day, 12, 0, 0, engine::DateTimeKind::Utc));
    ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
    engine().SetFocused(true);
    RunFor(3);
  }
  static engine::DesktopHostBridge& Desktop() { return dynamic_cast<engine::DesktopHostBridge&>(engine::Host::bridge()); }

  engine::testing::TempFolder data;
};

TEST_F(SampleServicesTest, TheLaunchStartsTheServicesOnceAndLeavingTheGameSchedulesItsReminders) {
  Launch();
  const FirebaseCustomController* startUp = FirebaseCustomController::instance.get();
  ASSERT_NE(startUp, nullptr);
  EXPECT_TRUE(startUp->initialized);
  ASSERT_NE(AdsManager::instance.get(), nullptr);
  EXPECT_FALSE(AdsManager::instance->allAdsInitialized);  // the desktop has no ad network
  EXPECT_EQ(AdsManager::instance->adPlacements.size(), 7u);
  EXPECT_TRUE(InGameAdsManager::instance);
  EXPECT_TRUE(AudioAdsManager::instance);
  EXPECT_TRUE(GameServicesController::instance);
  EXPECT_EQ(Preferences::GetInt(UserEarningsController::kSessionsKey), 1);
  // The wallet of a first launch is the authored one, stored at once.
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"),
            R"({"coinsBalance":100,"hintsBalance":1,"skipsBalance":1,"adsAreRemoved":false,"freeHintsBalance":2})");

  // The player leaves: the engagement reminders at 3 to 12 days and the daily-reward ones after
  // the wheel's free spin go to the host, each logged by the desktop stand-in.
  engine().SetFocused(false);
  engine().SetPaused(true);
  const auto& scheduled = Desktop().scheduled();
  ASSERT_GE(scheduled.size(), 10u) << log.Dump();
  EXPECT_EQ(scheduled[0].name, "notif_engagement_0");
  EXPECT_EQ(scheduled[0].secondsFromNow, 3 * 86400);
  EXPECT_EQ(scheduled[3].secondsFromNow, 12 * 86400);
  EXPECT_EQ(scheduled[4].name, "notif_daily_reward_0");
  EXPECT_EQ(log.CountContaining("Host: ScheduleNotification("), int(scheduled.size()));
  EXPECT_TRUE(fs::exists(data.path() / "notifications.json"));

  // Back: everything is cancelled; a focus 31 s after the last loss of it starts a new period.
  engine().SetPaused(false);
  EXPECT_TRUE(Desktop().scheduled().empty());
  EXPECT_TRUE(log.Contains("Host: CancelNotifications(\"asasas\")")) << log.Dump();
  RunFor(31);
  engine().SetFocused(true);
  EXPECT_EQ(Preferences::GetInt(UserEarningsController::kSessionsKey), 2);

  // A quit and the next launch: its loading screen asks for the start-up (a later play period),
  // which runs once there and does nothing more at the first frame.
  RestartEngine();
  log.Clear();
  Launch(6);
  EXPECT_EQ(Preferences::GetInt(UserEarningsController::kSessionsKey), 3);
  EXPECT_TRUE(FirebaseCustomController::instance->initialized);
  EXPECT_TRUE(log.Contains("ADS_INT ON START MOBILE ADS INITIALIZE ALL"));
  EXPECT_EQ(log.CountContaining("0 LOAD FROM JSON"), 1);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
