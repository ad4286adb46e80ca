/*
 * Tests the notification manager, the delay rules of single notifications and the emoji table
 * against a fake host, shell and economy. The first fixture sets the clock, fills the authored
 * lists and closes the free-coins and free-hints gates; each test then opens what it needs,
 * triggers scheduling and reads what the host recorded. Delays depend on the local time of day, so
 * a test that moves the clock also changes which delays get shifted. The second fixture works on
 * the real emoji resource and checks its escaped bytes, its decorations and how the manager wraps
 * texts with them.
 */
#include "services/notifications_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/paths.h"
#include "engine/data/preferences.h"
#include "engine/platform/host_bridge.h"
#include "services/emojis.h"
#include "services/notification_so.h"
#include "services/services_test_fixture.h"

namespace {

using engine::Preferences;
using services_testing::FakeText;
using ::testing::ElementsAreArray;

constexpr int kHour = 3600;
constexpr int kDay = 86400;

class NotificationsTest : public services_testing::ServicesFixture {
 protected:
  NotificationsTest() {
    // Ten in the morning keeps delays of whole days out of the night. The clock is set first
    // because the free-spin time below is counted from it.
    SetLocalNow(2024, 3, 5, 10, 0, 0);
    manager = CreateWith<NotificationsManager>("Notifications");
    FillList(manager->engagementNotifications, "engagement", 4);
    // Seven entries, because the plan for a spin that is already available uses indices 0 to 6;
    // the plan for a used spin needs only six.
    FillList(manager->dailyRewardNotifications, "daily", 7);
    FillList(manager->freeCoinsNotifications, "coins", 1);
    FillList(manager->freeHintsNotifications, "hints", 1);
    FillList(manager->conditionalNotifications, "churn", 3);
    // With a single text the draw can only give index 0, which is never decorated, so the body is
    // predictable.
    FillTexts(manager->engagementNotificationTexts, {"Come back"});
    FillTexts(manager->dailyRewardNotificationTexts, {"Spin"});
    FillTexts(manager->freeCoinsNotificationTexts, {"Free coins"});
    FillTexts(manager->freeHintsNotificationTexts, {"Free hints"});
    FillTexts(manager->conditionalNotificationTexts, {"We miss you", "Coins wait"});
    // By default only the engagement reminders are due: the free spin was just used and the
    // wallet is rich.
    economy.nextFreeSpin = engine::DateTime::Now().AddHours(1);
    // 500 coins lie above both the free-coins limit and the hint price, and level 0 fails both
    // level tests, so either value alone keeps those two reminders away.
    economy.walletNow = services_testing::FakeEconomy::Wallet{500, 3, false};
    shell.startedLevel = 0;
  }

  // The asset is owned by the assets vector. Growth of the vector moves the unique_ptr but not the
  // object, so the returned pointer stays valid for the whole test.
  NotificationSO* Add(const std::string& name, int id) {
    auto n = std::make_unique<NotificationSO>();
    n->notifName = name;
    n->notifId = id;
    n->SetName(name);
    assets.push_back(std::move(n));
    return static_cast<NotificationSO*>(assets.back().get());
  }
  void FillList(std::vector<engine::Ref<NotificationSO>>& list, const std::string& kind, int count) {
    list.clear();
    // The id is the number of assets made so far, which keeps ids distinct across lists, also when
    // a test fills a list a second time.
    for (int i = 0; i < count; ++i) list.emplace_back(Add(kind + std::to_string(i), int(assets.size())));
  }
  // Takes the values by copy so that each string can be moved into its text asset.
  void FillTexts(std::vector<engine::Ref<engine::Asset>>& texts, std::vector<std::string> values) {
    texts.clear();
    for (std::string& v : values) {
      assets.push_back(std::make_unique<FakeText>(std::move(v)));
      texts.emplace_back(assets.back().get());
    }
  }
  // (host name, seconds) of every notification handed to the host since the last cancel.
  std::vector<std::pair<std::string, int>> Scheduled() const {
    // Keeps the order of the host calls, so comparing the result also checks the order in which
    // the kinds are scheduled.
    std::vector<std::pair<std::string, int>> out;
    for (const auto& n : host->scheduled) out.emplace_back(n.name, n.secondsFromNow);
    return out;
  }

  // Owns the notifications and texts made by the helpers. Refilling a list leaves its former
  // assets here, so earlier pointers to them do not dangle.
  std::vector<std::unique_ptr<engine::Asset>> assets;
  NotificationsManager* manager = nullptr;
};

TEST_F(NotificationsTest, TheNightShiftMovesTimesBetween22And8ToOneMinutePastEight) {
  // The time fields are the current local time and seconds is the requested delay. The expected
  // value also counts from the current time, not from the requested one.
  struct Case {
    const char* name;
    int hour, minute, second, seconds, counted, expected;
  };
  // From 22:00, 1800 s would end at 22:30; the next 08:01:00 is 10 hours and 60 s away. From
  // 07:58:30, 60 s would end at 07:59:30, still night, so 150 s are needed to reach 08:01:00.
  const Case cases[] = {
      {"noon stays", 12, 0, 0, 30, 0, 30},
      {"22:30 moves to 08:01:00 the next day", 22, 0, 0, 1800, 0, 10 * kHour + 60},
      {"22:30:15 too", 22, 30, 15, 0, 0, 9 * kHour + 30 * 60 + 45},
      {"21:59:59 stays", 21, 59, 0, 59, 0, 59},
      {"07:59:30 + 60 s is 08:00:30 and stays", 7, 59, 30, 60, 0, 60},
      {"07:58:30 + 60 s moves to 08:01:00", 7, 58, 30, 60, 0, 150},
      {"05:00 moves to 08:01:00", 5, 0, 0, 0, 0, 3 * kHour + 60},
      {"23:00 with two counted is 240 s later", 23, 0, 0, 0, 2, 9 * kHour + 60 + 240},
      {"04:00 with one counted", 4, 0, 0, 0, 1, 4 * kHour + 60 + 120},
  };
  for (const Case& c : cases) {
    SetLocalNow(2024, 3, 5, c.hour, c.minute, c.second, 120);  // the local zone is what counts
    NotificationsManager::numberOfScheduledNotifications = c.counted;
    EXPECT_EQ(NotificationSO::GetActualSecondsToNotification(c.seconds), c.expected) << c.name;
  }
  // The counter is static and outlives this test's manager, so it goes back to 0.
  NotificationsManager::numberOfScheduledNotifications = 0;
}

TEST_F(NotificationsTest, ShortDelaysWaitAMinuteOutsideTestModeUnlessTheNotificationIsNotPostponed) {
  // At noon a short delay cannot fall into the night, so only the 60-second minimum can change the
  // 30 s.
  SetLocalNow(2024, 3, 5, 12, 0, 0);
  struct Case {
    bool testMode, dontPostpone;
    int expected;
  };
  // Only the second case is raised to 60; test mode or the notification's own flag is each enough
  // to keep 30. The last case leaves test mode off for the check below.
  for (const Case& c : {Case{true, false, 30}, Case{false, false, 60}, Case{true, true, 30}, Case{false, true, 30}}) {
    shell.testMode = c.testMode;
    NotificationSO* n = Add("single", 9);
    n->dontPostponeNotification = c.dontPostpone;
    host->scheduled.clear();
    n->ScheduleNotificationWithPresetText("Title", "Body", 30);
    ASSERT_EQ(host->scheduled.size(), 1u);
    EXPECT_EQ(host->scheduled[0].secondsFromNow, c.expected) << c.testMode << c.dontPostpone;
  }
  // A night time is not shifted for a notification that is not postponed.
  SetLocalNow(2024, 3, 5, 23, 0, 0);
  host->scheduled.clear();
  manager->engagementNotifications[0]->dontPostponeNotification = true;
  // 100 s is above the minimum, so only the night shift could change it: from 23:00 it would give
  // 9 hours and 60 s, or 32460.
  manager->engagementNotifications[0]->ScheduleNotificationWithPresetText("", "x", 100);
  EXPECT_EQ(host->scheduled.at(0).secondsFromNow, 100);
}

TEST_F(NotificationsTest, TheHostGetsEveryArgumentAndTestModeLogsTheBlock) {
  NotificationSO* n = Add("notif_engagement", 7);
  n->icoIndex = 2;
  n->bigImageIndex = 3;
  n->soundIndex = 4;
  // Quarters have exact binary values, so their six-decimal texts below are exact too. The alpha
  // value is not among the arguments.
  n->notifColor = engine::Color(0.25f, 0.5f, 0.75f, 1);
  n->ScheduleNotificationWithPresetText("Hello", "Come back", 90);
  ASSERT_EQ(host->calls().size(), 1u);
  EXPECT_EQ(host->calls()[0].method, "ScheduleNotification");
  // Pins the argument order the host relies on: name, title, body, id, seconds, icon, picture,
  // sound, then red, green and blue.
  EXPECT_THAT(host->calls()[0].arguments,
              ElementsAreArray({"notif_engagement", "Hello", "Come back", "7", "90", "2", "3", "4", "0.250000",
                                "0.500000", "0.750000"}));
  for (const char* line : {"ScheduleNotification WithPresetText ", "ScheduleNotification time: 90",
                           "ScheduleNotification title: Hello", "ScheduleNotification text: Come back"})
    EXPECT_EQ(log.Count(line), 1) << line;
  EXPECT_EQ(log.Count("====================================="), 2);

  log.Clear();
  // The same call outside test mode must leave the time line out of the log; 90 s is above the
  // minimum, so the delay itself does not change.
  shell.testMode = false;
  n->ScheduleNotificationWithPresetText("Hello", "Come back", 90);
  EXPECT_FALSE(log.Contains("ScheduleNotification time"));
}

TEST_F(NotificationsTest, APauseSchedulesTheBatchAndAResumeCancelsIt) {
  // At 10:00 with the free spin available for 30 hours, a poor wallet on the fifth level: the
  // engagement reminders keep 10:00; the daily ones fall at 04:00 and move to 08:01:00.
  economy.nextFreeSpin = engine::DateTime::Now().AddHours(-30);
  economy.walletNow = services_testing::FakeEconomy::Wallet{50, 0, false};
  shell.startedLevel = 4;
  // Goes through the engine instead of calling the manager, so the pause callback itself is
  // covered.
  engine().SetPaused(true);
  // The seven daily delays are 18 hours plus whole days, so each falls at 04:00 and needs the same
  // shift. No 120 s spacing is added, because the batch leaves the counter at 0.
  const int shift = 4 * kHour + 60;  // 04:00 -> 08:01:00
  const std::vector<std::pair<std::string, int>> expected = {
      {"engagement0", 3 * kDay},           {"engagement1", 6 * kDay},           {"engagement2", 9 * kDay},
      {"engagement3", 12 * kDay},          {"daily0", 18 * kHour + shift},     {"daily1", 66 * kHour + shift},
      {"daily2", 114 * kHour + shift},     {"daily3", 186 * kHour + shift},    {"daily4", 258 * kHour + shift},
      {"daily5", 330 * kHour + shift},     {"daily6", 402 * kHour + shift},    {"coins0", 300},
      {"hints0", 60}};
  EXPECT_EQ(Scheduled(), expected);
  EXPECT_EQ(Preferences::GetString(NotificationsManager::kFreeCoinsUsedKey), "asd");
  EXPECT_EQ(Preferences::GetString(NotificationsManager::kFreeHintsUsedKey), "asd");
  EXPECT_TRUE(log.Contains("NIJE ZAVRTEN SPINER"));

  // Set by hand, since the batch does not raise it; otherwise the reset on resume could not be
  // seen.
  NotificationsManager::numberOfScheduledNotifications = 3;
  engine().SetPaused(false);
  EXPECT_EQ(NotificationsManager::numberOfScheduledNotifications, 0);
  ASSERT_EQ(host->CountCalls("CancelNotifications"), 1);
  EXPECT_THAT(host->calls().back().arguments, ElementsAreArray({"asasas"}));

  // The free reminders come once per installation.
  host->scheduled.clear();
  engine().SetPaused(true);
  // Four engagement and seven daily reminders. The two free ones are missing because the first
  // pause stored their keys.
  EXPECT_EQ(Scheduled().size(), 11u);

  // Switched off, a pause schedules nothing.
  host->scheduled.clear();
  shell.notifications = false;
  engine().SetPaused(true);
  EXPECT_TRUE(Scheduled().empty());
}

TEST_F(NotificationsTest, DailyRemindersFollowTheNextFreeSpin) {
  // Turns the night shift off, so the table can list the plain hours the plan computes.
  for (auto& n : manager->dailyRewardNotifications) n->dontPostponeNotification = true;
  struct Case {
    const char* name;
    double hoursAvailable;  // negative: the next free spin is still ahead
    std::vector<int> hours;
    const char* line;
  };
  // After 1.5 hours, 22.5 are left, a tie that goes to the even 22. After 287 hours the sixth step
  // is 1 hour away and each later one adds 72. At 288 no step is left and the plan starts over in
  // steps of 72.
  const Case cases[] = {
      {"spin used", -1, {24, 48, 96, 144, 216, 288}, "ZAVRTEN SPINER NOTIF -> PO REDOSLEDU IZ ARRAY-A"},
      {"available for 30 h", 30, {18, 66, 114, 186, 258, 330, 402}, "PRVA SLEDECA NA TOTALHOURS"},
      {"available since now", 0, {24, 48, 96, 144, 216, 288, 360}, "PRVA SLEDECA NA TOTALHOURS"},
      {"23.5 h left rounds to 24", 0.5, {24, 48, 96, 144, 216, 288, 360}, "PRVA SLEDECA NA TOTALHOURS"},
      {"22.5 h left rounds to 22", 1.5, {22, 46, 94, 142, 214, 286, 358}, "PRVA SLEDECA NA TOTALHOURS"},
      {"available for 287 h", 287, {1, 73, 145, 217, 289, 361, 433}, "PRVA SLEDECA NA TOTALHOURS"},
      {"available for 288 h", 288, {72, 144, 216, 288, 360, 432}, "6 NOTIFIKACIJA NA PO 72 SATA"},
      {"available for 400 h", 400, {72, 144, 216, 288, 360, 432}, "6 NOTIFIKACIJA NA PO 72 SATA"},
  };
  for (const Case& c : cases) {
    host->scheduled.clear();
    log.Clear();
    // The sign is turned round: 30 puts the spin 30 hours into the past, -1 one hour ahead. The
    // half-hour ties hold only if the clock stands still until the manager reads it.
    economy.nextFreeSpin = engine::DateTime::Now().AddHours(-c.hoursAvailable);
    manager->CheckAndScheduleDailyRewardNotifications();
    std::vector<int> hours;
    // The delays are whole hours, so the division loses nothing.
    for (const auto& n : host->scheduled) hours.push_back(n.secondsFromNow / kHour);
    EXPECT_EQ(hours, c.hours) << c.name;
    EXPECT_TRUE(log.Contains(c.line)) << c.name;
  }
}

TEST_F(NotificationsTest, TheFreeCoinsAndFreeHintsRemindersKeepTheirGates) {
  struct Case {
    const char* name;
    int coins, hints, level;
    bool coinsReminder, hintsReminder;
  };
  // The rows sit on both sides of each limit: 200 and 201 coins for free coins, 100 and 101 for
  // free hints, level 4 as the first for both, and level 9 as the last for free hints.
  const Case cases[] = {
      {"200 coins on level 4", 200, 1, 4, true, false},
      {"201 coins", 201, 0, 4, false, false},
      {"level 3", 50, 0, 3, false, false},
      {"poor, no hints, level 4", 100, 0, 4, true, true},
      {"101 coins: no free hints", 101, 0, 4, true, false},
      {"a hint left", 50, 1, 6, true, false},
      {"level 9", 50, 0, 9, true, true},
      {"level 10", 50, 0, 10, true, false},
  };
  for (const Case& c : cases) {
    // Clears the once-only keys; without this the first row that schedules would silence the later
    // ones.
    Preferences::DeleteAll();
    host->scheduled.clear();
    economy.walletNow = services_testing::FakeEconomy::Wallet{c.coins, c.hints, false};
    shell.startedLevel = c.level;
    manager->CheckAndScheduleFreeCoinsNotifications();
    manager->CheckAndScheduleFreeHintsNotifications();
    std::vector<std::pair<std::string, int>> expected;
    if (c.coinsReminder) expected.emplace_back("coins0", 300);
    if (c.hintsReminder) expected.emplace_back("hints0", 60);
    EXPECT_EQ(Scheduled(), expected) << c.name;
    // The key has to appear exactly when its reminder was scheduled, so a closed gate does not use
    // up the single chance.
    EXPECT_EQ(Preferences::HasKey(NotificationsManager::kFreeCoinsUsedKey), c.coinsReminder) << c.name;
    EXPECT_EQ(Preferences::HasKey(NotificationsManager::kFreeHintsUsedKey), c.hintsReminder) << c.name;
  }
  // Without a wallet or a level order nothing is due.
  Preferences::DeleteAll();
  host->scheduled.clear();
  // The wallet of the last row, 50 coins, would still qualify, so only the missing level stops
  // free coins.
  shell.startedLevel.reset();
  manager->CheckAndScheduleFreeCoinsNotifications();
  economy.economy = false;
  // Level 5 would qualify for free hints, so here only the missing wallet stops the reminder.
  shell.startedLevel = 5;
  manager->CheckAndScheduleFreeHintsNotifications();
  EXPECT_TRUE(host->scheduled.empty());
}

TEST_F(NotificationsTest, AFailingHostCallIsLoggedAndTheBatchGoesOn) {
  host->failing.insert("ScheduleNotification");
  // The fixture's spin is an hour ahead, which selects the plan with six daily reminders, and its
  // wallet keeps the free ones out.
  manager->CheckAndScheduleAllNotifications();  // 4 engagement and 6 daily reminders
  // All ten calls are still made although each one fails, so a failure does not end the loops.
  EXPECT_EQ(host->CountCalls("ScheduleNotification"), 10);
  EXPECT_EQ(log.CountContaining("Host call ScheduleNotification failed", engine::LogLevel::Error), 10);
}

TEST_F(NotificationsTest, ShortAuthoredListsScheduleWhatTheyHoldWithAnAuthoringError) {
  FillList(manager->engagementNotifications, "engagement", 2);
  // A spin available for 30 hours selects the plan that asks for a seventh daily entry, one more
  // than the list filled below holds.
  economy.nextFreeSpin = engine::DateTime::Now().AddHours(-30);
  FillList(manager->dailyRewardNotifications, "daily", 6);
  manager->CheckAndScheduleAllNotifications();
  std::vector<std::string> names;
  for (const auto& [name, seconds] : Scheduled()) names.push_back(name);
  EXPECT_THAT(names, ElementsAreArray({"engagement0", "engagement1", "daily0", "daily1", "daily2", "daily3",
                                       "daily4", "daily5"}));
  // One error for each missing index: 2 and 3 here, 6 for the daily list.
  EXPECT_EQ(log.CountContaining("engagementNotifications has no notification", engine::LogLevel::Error), 2);
  EXPECT_EQ(log.CountContaining("dailyRewardNotifications has no notification 6", engine::LogLevel::Error), 1);
}

TEST_F(NotificationsTest, ChurnRemindersTellTheirRewardByTheWallet) {
  shell.churn = true;
  // The hint price is 100 here: 99 coins count as poor and get the second text with reward 3,
  // while exactly 100 get the first text with reward 1.
  for (auto [coins, reward, text] : {std::tuple{99, 3, "Coins wait"}, std::tuple{100, 1, "We miss you"}}) {
    host->scheduled.clear();
    economy.walletNow = services_testing::FakeEconomy::Wallet{coins, 1, false};
    manager->CheckAndScheduleConditionalNotifications();
    ASSERT_EQ(host->scheduled.size(), 3u);
    EXPECT_EQ(host->scheduled[2].secondsFromNow, 7 * kDay);
    // All three reminders carry the same body, since it is read once for the group.
    for (const auto& n : host->scheduled) EXPECT_EQ(n.body, text);
    EXPECT_EQ(Preferences::GetInt(NotificationsManager::kChurnRewardKey), reward);
  }
}

TEST_F(NotificationsTest, TheHostsPermissionCallSwitchesNotificationsOn) {
  shell.notifications = false;
  // Finds the manager by the object name given in the fixture and the method by its registered
  // name. The text passed along has no effect.
  EXPECT_TRUE(engine::Host::ReceiveCall("Notifications", "NotifEnabled", "granted"));
  EXPECT_TRUE(shell.notifications);
  EXPECT_EQ(Preferences::GetInt(NotificationsManager::kPermissionKey), 3);
}

TEST_F(NotificationsTest, TheSingleNotificationPathCapsAndNeverReachesTheLastEntry) {
  FillList(manager->notifications, "single", 3);
  // Test mode lifts the cap, so it has to be off here.
  shell.testMode = false;
  manager->maxNumberOfNotificationsAtSameTime = 2;
  // The calls for 0 and 1 bring the count to the cap of 2; the calls for 2 and 0 then return
  // without reaching the host or the counter.
  for (int i : {0, 1, 2, 0}) manager->ScheduleNotification(i, 3600);
  std::vector<std::string> names;
  for (const auto& [name, seconds] : Scheduled()) names.push_back(name);
  EXPECT_THAT(names, ElementsAreArray({"single0", "single1"}));
  EXPECT_EQ(NotificationsManager::numberOfScheduledNotifications, 2);
  EXPECT_EQ(log.Count("ScheduleNotification: 3600"), 2);
  NotificationsManager::numberOfScheduledNotifications = 0;
}

// ---- the emoji table ----

class EmojisTest : public services_testing::ServicesFixture {
 protected:
  EmojisTest() {
    // Points to the real resources in the source tree, since these tests check the table itself.
    engine::Paths::SetContentFolder(SourceFolder() / "content");
    emojis = CreateWith<Emojis>("Emojis");
  }
  // The content folder is static state, so it is put back for the tests that follow.
  ~EmojisTest() override { engine::Paths::SetContentFolder("content"); }
  Emojis* emojis = nullptr;
};

TEST_F(EmojisTest, TheTableGivesEveryValueItsPercentEscapedBytes) {
  using T = Emojis::EmojiType;
  EXPECT_EQ(engine::EnumName(T::grinning_face_with_smiling_eyes), "grinning_face_with_smiling_eyes");
  EXPECT_EQ(int(T::lockDeff), 661);
  EXPECT_EQ(int(T::first_place_medal), Emojis::kEmojiCount - 1);
  // Each UTF-8 byte is written as a percent sign and two hex digits, plain ASCII included: the
  // digit 8 of the keycap below becomes %38, followed by the three bytes of the enclosing mark.
  EXPECT_EQ(emojis->VratiEmoji(T::grinning_face_with_smiling_eyes), "%F0%9F%98%81");
  EXPECT_EQ(emojis->VratiEmoji(T::lockDeff), "%F0%9F%94%92");
  EXPECT_EQ(emojis->VratiEmoji(T::first_place_medal), "%F0%9F%A5%87");
  EXPECT_EQ(emojis->VratiEmoji(T::digit_eight_combining_enclosing_keycap), "%38%E2%83%A3");
  EXPECT_EQ(emojis->VratiEmoji(T::regional_indicator_symbol_letter_d_regional_indicator_symbol_letter_e),
            "%F0%9F%87%A9%F0%9F%87%AA");
  EXPECT_EQ(emojis->VratiEmoji(T::copyright_sign), "%C2%A9");
  EXPECT_EQ(emojis->pomocniVelikiString.size(), size_t(Emojis::kEmojiCount));
  EXPECT_EQ(emojis->pomocniVelikiString.back(), "");
  // Decoding turns the escapes back into the raw bytes.
  EXPECT_EQ(Emojis::DecodeFromUtf8(emojis->pomocniVelikiString[0]), "\xF0\x9F\x98\x81");
  // Names and bytes of values along the whole table, one of several characters among them.
  const struct {
    T value;
    const char* name;
    const char* bytes;
  } kEntries[] = {
      {T::digit_eight_combining_enclosing_keycap, "digit_eight_combining_enclosing_keycap", "8\xE2\x83\xA3"},
      {T::copyright_sign, "copyright_sign", "\xC2\xA9"},
      {T::lockDeff, "lockDeff", "\xF0\x9F\x94\x92"},
      {T::clock_face_twelvethirty, "clock_face_twelvethirty", "\xF0\x9F\x95\xA7"},
  };
  for (const auto& e : kEntries) {
    SCOPED_TRACE(e.name);
    // Checks the name in both directions, from value to text and from text to value, so a shifted
    // enum or name list shows up at once.
    EXPECT_EQ(engine::EnumName(e.value), e.name);
    EXPECT_EQ(engine::EnumParse<T>(e.name), e.value);
    EXPECT_EQ(Emojis::DecodeFromUtf8(emojis->pomocniVelikiString[size_t(e.value)]), e.bytes);
  }
  EXPECT_EQ(int(T::clock_face_twelvethirty), Emojis::kEmojiCount - 2);
  EXPECT_EQ(engine::EnumName(T::first_place_medal), "first_place_medal");
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(EmojisTest, DecorationsJoinTheirEmojiAndEndWithABlank) {
  using T = Emojis::EmojiType;
  Emojis::Emotikoni decorated;
  // Two emoji in one decoration must be joined without a gap, with a single blank after the last.
  decorated.nizEmotikonaPreNotifikacije = {{T::fire, "", false}, {T::key, "", false}};
  Emojis::Emotikoni plain;
  plain.nizEmotikonaPosleNotifikacije = {{T::trophy, "", false}};
  emojis->notifEmotikoni = {decorated, plain};
  EXPECT_EQ(emojis->VratiEmotikonePreNotifikacije(0), "%F0%9F%94%A5%F0%9F%94%91 ");
  // A decoration without emoji gives nothing at all, not a lone blank.
  EXPECT_EQ(emojis->VratiEmotikonePosleNotifikacije(0), "");
  EXPECT_EQ(emojis->VratiEmotikonePosleNotifikacije(1), "%F0%9F%8F%86 ");
  EXPECT_EQ(emojis->VratiTitleEmotikonePreNotifikacije(0), "");  // no title entries: logged, empty
  EXPECT_EQ(log.CountContaining("no decoration 0", engine::LogLevel::Warning), 1);

  // An engagement text drawn as the second is wrapped with the first decoration.
  auto manager = CreateWith<NotificationsManager>("Notifications");
  // Keeps the text assets alive while the manager's list refers to them.
  std::vector<std::unique_ptr<FakeText>> texts;
  for (const char* t : {"zero", "one", "two"}) {
    texts.push_back(std::make_unique<FakeText>(t));
    manager->engagementNotificationTexts.emplace_back(texts.back().get());
  }
  std::set<std::string> seen;
  // With even draws, the chance that 40 tries miss one of the three texts is below one in a
  // million.
  for (int i = 0; i < 40; ++i) seen.insert(manager->GetRandomTextForEngagementNotif());
  // The first text stays plain, the second gets entry 0 in front and the third entry 1 behind.
  // Comparing whole sets also fails the test if a text ever comes out with another decoration.
  EXPECT_EQ(seen, (std::set<std::string>{"zero", "%F0%9F%94%A5%F0%9F%94%91 one", "two%F0%9F%8F%86 "}));
}

TEST_F(EmojisTest, AMissingTableReadsAsNoEmojiWithALogLine) {
  // Changed after the table object was created, yet the lookup below still misses: the resource is
  // not read before it is first needed.
  engine::Paths::SetContentFolder(SourceFolder() / "services");  // no resources there
  EXPECT_EQ(emojis->VratiEmoji(Emojis::EmojiType::fire), "");
  EXPECT_TRUE(log.Contains("No text resource \"Emoji/Emoji\""));
}

}  // namespace
