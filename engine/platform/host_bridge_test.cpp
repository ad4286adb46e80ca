/*
 * These tests drive the static Host calls against two bridges and then the inbound path. The
 * desktop bridge is checked for its log lines, its defaults and the file it keeps between
 * instances; the scripted one supplies failures on demand. Each test installs the bridge it needs
 * on the fixture's engine before calling Host, and the fixture's captured log serves as evidence
 * next to the return values.
 */
#include "engine/platform/host_bridge.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/paths.h"
#include "engine/core/registration.h"
#include "engine/platform/desktop_host_bridge.h"
#include "engine/platform/scripted_host_bridge.h"
#include "engine/testing/engine_fixture.h"

namespace engine {

// Takes the host's inbound call.
class NotifReceiver : public Component {
  ENGINE_TYPE(NotifReceiver, Component)

 public:
  int calls = 0;
  std::string last;
  void NotifEnabled(std::string text) {
    ++calls;
    last = std::move(text);
  }
  // Registered like NotifEnabled and with the same parameter, so a refusal can only come from the
  // name check in ReceiveCall.
  void Other(std::string) { ++calls; }
};

// ReceiveCall finds methods through the type's registered names, so a receiver left out here would
// not be reached.
ENGINE_REGISTER_TYPE(NotifReceiver) {
  t.Method("NotifEnabled", &NotifReceiver::NotifEnabled);
  t.Method("Other", &NotifReceiver::Other);
}

namespace {

// A sample with distinct values in most fields; 259200 seconds is 3 * 24 * 3600, three days. The
// empty title checks that empty text is passed on, and bigImage keeps its default of -1.
ScheduledNotification Reminder() {
  ScheduledNotification n;
  n.name = "engagement_1";
  n.title = "";
  n.body = "Come back!";
  n.id = 3;
  n.secondsFromNow = 259200;
  n.icon = 1;
  n.sound = 2;
  n.red = 1;
  return n;
}

class HostTest : public testing::EngineFixture {
 protected:
  void TearDown() override {
    // `folder` is empty unless the test called UseDataFolder, so there is nothing to delete in the
    // other tests.
    if (!folder.empty()) std::filesystem::remove_all(folder);
    // Reset even when no folder was set, so the path does not carry over into the next test.
    Paths::SetDataFolder({});
  }
  void UseDataFolder() {
    // The fixture's address in the name keeps fixtures alive at the same time in one process from
    // sharing a folder.
    folder = std::filesystem::temp_directory_path() /
             ("host_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(folder);
    Paths::SetDataFolder(folder);
  }
  std::filesystem::path folder;
};

TEST_F(HostTest, DesktopStandInLogsAndKeepsScheduledNotificationsInItsFile) {
  UseDataFolder();
  Host::SetBridge(std::make_unique<DesktopHostBridge>());
  Host::ScheduleNotification(Reminder());
  // The text stops after the seconds, so the remaining arguments are not pinned by this check.
  EXPECT_EQ(log.CountContaining("Host: ScheduleNotification(\"engagement_1\", \"\", \"Come back!\", 3, 259200"), 1);

  std::ifstream in(folder / "notifications.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  ASSERT_EQ(doc.size(), 1u);
  EXPECT_EQ(doc[0]["name"], "engagement_1");
  EXPECT_EQ(doc[0]["seconds"], 259200);

  // A later run reads them back; cancelling empties the file.
  DesktopHostBridge next;
  // `next` never scheduled anything itself, so its single entry must have come from the file.
  ASSERT_EQ(next.scheduled().size(), 1u);
  EXPECT_EQ(next.scheduled()[0].body, "Come back!");
  next.CancelNotifications("asasas");
  // A third instance reads the file afresh, which shows that cancelling reached the disk and not
  // just the memory of `next`.
  EXPECT_TRUE(DesktopHostBridge().scheduled().empty());
  EXPECT_TRUE(log.Contains("Host: CancelNotifications(\"asasas\")"));
}

TEST_F(HostTest, DesktopStandInAnswersWithItsDefaultsAndHandsTheOpeningNotificationOutOnce) {
  auto desktop = std::make_unique<DesktopHostBridge>();
  // Configured before the move, since the local pointer is null once the engine owns the bridge.
  desktop->installedPackages = {"com.example.other"};
  desktop->SetNotificationClicked("daily_reward");
  Host::SetBridge(std::move(desktop));
  EXPECT_EQ(Host::GetNotificationClicked(), "daily_reward");
  EXPECT_EQ(Host::GetNotificationClicked(), "");
  EXPECT_TRUE(Host::CheckIsPackageInstalled("com.example.other"));
  EXPECT_FALSE(Host::CheckIsPackageInstalled("com.example.none"));
  EXPECT_EQ(Host::GetPackageVersionName(), "1.0");
  EXPECT_EQ(Host::GetSdkInt(), 34);
  // Memory only without a data folder: nothing is written.
  Host::ScheduleNotification(Reminder());
  EXPECT_TRUE(dynamic_cast<DesktopHostBridge&>(Host::bridge()).file().empty());
}

TEST_F(HostTest, FailingCallIsLoggedAndAnsweredWithItsFallback) {
  auto scripted = std::make_unique<ScriptedHostBridge>();
  // The engine takes ownership below; this raw pointer stays valid as long as that bridge remains
  // installed.
  ScriptedHostBridge* host = scripted.get();
  host->failing = {"CheckIsPackageInstalled", "SDK_INT", "versionName", "GetNotificationClicked", "ScheduleNotification"};
  // The package and the clicked text are set to real answers, so false and an empty text can only
  // be the fallbacks.
  host->installedPackages = {"com.example.other"};
  host->notificationClicked = "x";
  Host::SetBridge(std::move(scripted));

  EXPECT_FALSE(Host::CheckIsPackageInstalled("com.example.other"));
  EXPECT_EQ(Host::GetSdkInt(), 0);
  EXPECT_EQ(Host::GetPackageVersionName(), "");
  EXPECT_EQ(Host::GetNotificationClicked(), "");
  Host::ScheduleNotification(Reminder());
  EXPECT_EQ(log.CountContaining("Host call SDK_INT failed", LogLevel::Error), 1);
  // Five names are set to fail and each is called once, giving five errors.
  EXPECT_EQ(log.ErrorCount(), 5);
  // The scripted bridge records a call before throwing, so the failed one is still counted.
  EXPECT_EQ(host->CountCalls("ScheduleNotification"), 1);

  // Calls that work answer normally.
  EXPECT_EQ(Host::GetPackageVersionCode(), 1);
  ASSERT_EQ(host->calls().back().method, "versionCode");
}

TEST_F(HostTest, InboundCallIsAcceptedForNotifEnabledOnly) {
  auto* receiver = Create("NotificationsManager")->AddComponent<NotifReceiver>();
  EXPECT_TRUE(Host::ReceiveCall("NotificationsManager", "NotifEnabled", "granted"));
  EXPECT_EQ(receiver->calls, 1);
  EXPECT_EQ(receiver->last, "granted");
  EXPECT_FALSE(Host::ReceiveCall("NotificationsManager", "Other", "x"));
  // Still 1: Other would have raised the same counter had it run.
  EXPECT_EQ(receiver->calls, 1);
  EXPECT_TRUE(log.Contains("Host call refused: Other"));
  EXPECT_FALSE(Host::ReceiveCall("Nobody", "NotifEnabled", "x"));
}

}  // namespace
}  // namespace engine
