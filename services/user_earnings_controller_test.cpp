#include "services/user_earnings_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/paths.h"
#include "engine/data/preferences.h"
#include "engine/platform/curl_web_transport.h"
#include "engine/platform/web_request.h"
#include "engine/testing/local_http_server.h"
#include "engine/testing/temp_folder.h"
#include "services/currency_conversation_helper.h"
#include "services/services_test_fixture.h"

namespace {

using engine::DateTime;
using engine::Preferences;
using Helper = CurrencyConversationHelper;

class EarningsTest : public services_testing::ServicesFixture {
 protected:
  EarningsTest() {
    Helper::ClearConversationDictionary();
    start = DateTime(2024, 3, 5, 12, 0, 0, engine::DateTimeKind::Utc);
    At(0);
  }
  ~EarningsTest() override {
    Helper::ClearConversationDictionary();
    UserEarningsController::inappPricesDictionary.clear();
  }
  // The wall clock `seconds` after the test's start.
  void At(double seconds) {
    clock_ = seconds;
    engine::WallClock::get().Set(start.AddSeconds(seconds));
  }
  // The controller after its first frame, the wall clock where it was.
  UserEarningsController* Launch() {
    earnings = CreateWith<UserEarningsController>("Earnings");
    Step();
    At(clock_);
    return earnings;
  }
  double TimeSpent() const { return std::stod(Preferences::GetString(UserEarningsController::kTimeSpentKey)); }

  DateTime start;
  UserEarningsController* earnings = nullptr;

 private:
  double clock_ = 0;
};

TEST_F(EarningsTest, FocusChangesCountPlayPeriodsAndAddUpTheTimeInTheForeground) {
  Launch();
  EXPECT_EQ(earnings->GetSessionsCount(), 1);  // none stored yet
  engine().SetFocused(true);
  EXPECT_EQ(Preferences::GetInt(UserEarningsController::kSessionsKey), 1);
  EXPECT_EQ(earnings->totalTimeSpan.ticks, 0);

  // Each period's time runs from its start to the last loss of focus; an absence of 30 s or less
  // belongs to the period it interrupts.
  struct Absence {
    double at, away;  // focus lost at, and for how long
    double timeSpent;
    int periods;
  };
  const Absence absences[] = {
      {100, 30, 100, 1}, {230, 30.5, 230, 2}, {360.5, 5, 330, 2}, {465.5, 120, 435, 3}};
  for (const Absence& a : absences) {
    At(a.at);
    engine().SetFocused(false);
    EXPECT_DOUBLE_EQ(TimeSpent(), a.timeSpent) << a.at;
    At(a.at + a.away);
    engine().SetFocused(true);
    EXPECT_EQ(Preferences::GetInt(UserEarningsController::kSessionsKey), a.periods) << a.at;
  }
  // The time is kept as invariant decimal text.
  EXPECT_EQ(Preferences::GetString(UserEarningsController::kTimeSpentKey), "435");
  At(585.75);
  EXPECT_DOUBLE_EQ(earnings->GetTimeSpentInApplication().TotalSeconds(), 435.25);
}

TEST_F(EarningsTest, ARelaunchThatContinuesTheLastPeriodKeepsTheEarlierPeriodsTime) {
  engine::testing::TempFolder data;
  engine::Paths::SetDataFolder(data.path());
  RestartEngine();
  InstallHost();
  At(0);
  Launch();
  engine().SetFocused(true);
  At(300);
  engine().SetFocused(false);  // 300 s in the first period
  At(400);
  engine().SetFocused(true);  // a second period
  At(500);
  engine().SetFocused(false);  // 400 s in all
  ASSERT_DOUBLE_EQ(TimeSpent(), 400);

  RestartEngine();
  InstallHost();
  At(510);  // back within 30 s: the period goes on
  Launch();
  engine().SetFocused(true);
  EXPECT_EQ(Preferences::GetInt(UserEarningsController::kSessionsKey), 2);
  At(560);
  engine().SetFocused(false);
  EXPECT_DOUBLE_EQ(TimeSpent(), 460);  // 300 s before, 160 s since the period's start at 400
  RestartEngine();
  engine::Paths::SetDataFolder({});
}

TEST_F(EarningsTest, RevenueMarksEveryFloorItPassesOnce) {
  Launch();
  for (float e : {0.04f, 0.02f}) UserEarningsController::addNewUserEarningsEvent.Invoke(e, true);
  EXPECT_NEAR(earnings->UserTotalEarningsInUsDollars(), 0.06f, 1e-6);
  EXPECT_NEAR(earnings->UserAdsEarningsInUsDollars(), 0.06f, 1e-6);
  EXPECT_EQ(Preferences::GetInt("logFloorPrefsKeyPrefix_ltv_0005"), 1);
  EXPECT_FALSE(Preferences::HasKey("logFloorPrefsKeyPrefix_ltv_0010"));
  EXPECT_NEAR(earnings->currentSessionRevenueForAds, 0.06f, 1e-6);

  // A total equal to a floor does not pass it; an in-app purchase is no ad revenue.
  earnings->SetUserTotalEarningsInUsDollars(0.75f);
  UserEarningsController::addNewUserEarningsEvent.Invoke(0.25f, false);
  EXPECT_EQ(earnings->UserTotalEarningsInUsDollars(), 1.0f);
  for (const char* floor : {"ltv_0010", "ltv_0050"})
    EXPECT_EQ(Preferences::GetInt(std::string("logFloorPrefsKeyPrefix_") + floor), 1) << floor;
  EXPECT_FALSE(Preferences::HasKey("logFloorPrefsKeyPrefix_ltv_0100"));
  EXPECT_NEAR(earnings->UserAdsEarningsInUsDollars(), 0.06f, 1e-6);
  UserEarningsController::addNewUserEarningsEvent.Invoke(20, false);
  for (const char* floor : {"ltv_0100", "ltv_0500", "ltv_1000"})
    EXPECT_EQ(Preferences::GetInt(std::string("logFloorPrefsKeyPrefix_") + floor), 1) << floor;

  // A pause starts the period's sums afresh; the stored figures stay.
  engine().SetPaused(true);
  EXPECT_EQ(earnings->currentSessionRevenue, 0);
  EXPECT_EQ(earnings->UserTotalEarningsInUsDollars(), 21.0f);

  // The revenue of each level: the total's growth since the level before.
  EXPECT_EQ(earnings->getUserTotalEarningsInUsDollarsForLevelComplete(0), 21.0f);
  UserEarningsController::addNewUserEarningsEvent.Invoke(1.5f, true);
  EXPECT_EQ(earnings->getUserTotalEarningsInUsDollarsForLevelComplete(1), 1.5f);
  EXPECT_NEAR(earnings->getUserAdsEarningsInUsDollarsForLevelComplete(5), 1.56f, 1e-4);  // no snapshot of 4
}

TEST_F(EarningsTest, InAppPricesAreConvertedToDollarsWithTheCachedRates) {
  Preferences::SetString(Helper::kJsonKey, R"({"rates":{"EUR":1.0,"USD":1.1,"JPY":0,"XYZ":"n/a"}})");
  Launch();
  using Price = UserEarningsController::InAppPrice;
  UserEarningsController::addNewInAppPriceEvent.Invoke("coins_pack", Price{10, "EUR"});
  UserEarningsController::addNewInAppPriceEvent.Invoke("coins_pack", Price{99, "EUR"});  // the first price stays
  UserEarningsController::addNewInAppPriceEvent.Invoke("yen_pack", Price{500, "JPY"});
  UserEarningsController::addNewInAppPriceEvent.Invoke("odd_pack", Price{5, "GBP"});
  UserEarningsController::addNewInappToEarnings.Invoke("coins_pack");
  EXPECT_NEAR(earnings->UserTotalEarningsInUsDollars(), 11, 1e-4);
  for (const char* id : {"yen_pack", "odd_pack", "unknown"}) UserEarningsController::addNewInappToEarnings.Invoke(id);
  EXPECT_NEAR(earnings->UserTotalEarningsInUsDollars(), 11, 1e-4);  // a rate of 0 counts as missing
  EXPECT_EQ(earnings->UserAdsEarningsInUsDollars(), 0);
}

TEST_F(EarningsTest, WithNoRatesCachedTheBuiltInCopyIsUsedAndCached) {
  engine::Paths::SetContentFolder(SourceFolder() / "content");
  EXPECT_NEAR(Helper::ReturnPriceInUSDollars("USD", 3), 3, 1e-6);
  EXPECT_GT(Helper::ReturnPriceInUSDollars("EUR", 10), 10);
  EXPECT_TRUE(Preferences::HasKey(Helper::kJsonKey));
  engine::Paths::SetContentFolder("content");

  Helper::ClearConversationDictionary();
  Preferences::SetString(Helper::kJsonKey, "not json");
  EXPECT_EQ(Helper::ReturnPriceInUSDollars("USD", 3), 0);
  EXPECT_TRUE(log.Contains("the rates cannot be read"));
}

class RatesRefreshTest : public EarningsTest {
 protected:
  RatesRefreshTest() {
    engine::WebSystem::get().SetTransport(std::make_unique<engine::CurlWebTransport>());
    server.Serve("/latest.json", {200, kFresh});
  }
  UserEarningsController* LaunchWithHost() {
    earnings = CreateWith<UserEarningsController>("Earnings");
    earnings->currencyRatesHost = server.Url("/");
    Step();
    return earnings;
  }
  void Cached(const std::string& json, double minutesAgo) {
    Preferences::SetString(Helper::kJsonKey, json);
    Preferences::SetString(UserEarningsController::currency_fetch_success_time_prefs_key,
                           DateTime::Now().AddMinutes(-minutesAgo).ToPackedText());
  }

  static constexpr const char* kFresh = R"({"base":"USD","rates":{"USD":1,"EUR":0.5}})";
  static constexpr const char* kOld = R"({"rates":{"USD":1,"EUR":2}})";
  engine::testing::LocalHttpServer server;
};

TEST_F(RatesRefreshTest, TheRatesAreFetchedOnceADayAndCachedWithTheirTime) {
  auto* check = CreateWith<UserEarningsController>("Check");  // its first frame never comes
  EXPECT_TRUE(check->CheckIfCurrencyRefreshIsRequired());  // never downloaded
  Cached(kOld, 1440);
  EXPECT_FALSE(check->CheckIfCurrencyRefreshIsRequired());
  EXPECT_TRUE(log.Contains("difference.Minutes: 1440"));
  Cached(kOld, 1441);
  EXPECT_TRUE(check->CheckIfCurrencyRefreshIsRequired());
  engine::DestroyImmediate(&check->gameObject());

  // Within the day a launch asks nothing.
  Cached(kOld, 600);
  LaunchWithHost();
  RunFrames(20);
  EXPECT_TRUE(server.requested().empty());

  // A day and a minute later: one request; its answer replaces the cache and its time.
  engine::DestroyImmediate(&earnings->gameObject());
  Cached(kOld, 1441);
  LaunchWithHost();
  EXPECT_NEAR(Helper::ReturnPriceInUSDollars("EUR", 4), 2, 1e-6);  // this run's table
  ASSERT_TRUE(RunUntil([&] { return Preferences::GetString(Helper::kJsonKey) == kFresh; })) << log.Dump();
  EXPECT_THAT(server.requested(), ::testing::ElementsAre("/latest.json"));
  EXPECT_EQ(Preferences::GetString(UserEarningsController::currency_fetch_success_time_prefs_key),
            DateTime::Now().ToPackedText());
  // The table of this run stays; the new rates serve from the next run on.
  EXPECT_NEAR(Helper::ReturnPriceInUSDollars("EUR", 4), 2, 1e-6);
  Helper::ClearConversationDictionary();
  EXPECT_NEAR(Helper::ReturnPriceInUSDollars("EUR", 4), 8, 1e-6);
}

TEST_F(RatesRefreshTest, AFailedDownloadKeepsTheCacheAndItsTime) {
  server.Serve("/error/latest.json", {500, kFresh});
  server.Serve("/cut/latest.json", {200, kFresh, 10});
  server.Serve("/list/latest.json", {200, R"({"rates":[1,2]})"});
  server.Serve("/text/latest.json", {200, "rates"});
  for (const char* prefix : {"/error", "/cut", "/list", "/text"}) {
    SCOPED_TRACE(prefix);
    log.Clear();
    Cached(kOld, 2000);
    const std::string lastTime = Preferences::GetString(UserEarningsController::currency_fetch_success_time_prefs_key);
    earnings = CreateWith<UserEarningsController>("Earnings");
    earnings->currencyRatesHost = server.Url(prefix);
    Step();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("the currency rates were not refreshed"); })) << log.Dump();
    EXPECT_EQ(Preferences::GetString(Helper::kJsonKey), kOld);
    EXPECT_EQ(Preferences::GetString(UserEarningsController::currency_fetch_success_time_prefs_key), lastTime);
    engine::DestroyImmediate(&earnings->gameObject());
  }
  // No server.
  server.Stop();
  log.Clear();
  Cached(kOld, 2000);
  LaunchWithHost();
  ASSERT_TRUE(RunUntil([&] { return log.Contains("the currency rates were not refreshed"); }));
  EXPECT_EQ(Preferences::GetString(Helper::kJsonKey), kOld);
}

}  // namespace
