/*
 * Keeps the player's revenue and play time in the preferences and refreshes the cached currency
 * rates. Awake settles which component is the instance; Start subscribes it to the three static
 * events and may begin a download. Ad and purchase amounts meet in AddNewUserEarningsHandler,
 * which updates the stored totals, the session sums and the floors. Focus changes drive the play
 * periods: a loss stores the time spent and the period's end, and a gain compares that end with
 * the clock to continue the period or start another.
 */
#include "services/user_earnings_controller.h"

#include <charconv>
#include <optional>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "engine/platform/web_request.h"
#include "services/currency_conversation_helper.h"

using engine::DateTime;
using engine::Debug;
using engine::Preferences;
using engine::TimeSpan;

namespace {

// A date-time stored as its packed text; absent (with a line naming the key) when unreadable.
std::optional<DateTime> ReadPackedTime(const char* key) {
  if (!Preferences::HasKey(key)) return std::nullopt;
  std::optional<DateTime> time = DateTime::TryParsePacked(Preferences::GetString(key));
  if (!time) Debug::LogWarning(std::string("UserEarningsController: \"") + key + "\" holds no date-time; it is not used");
  return time;
}

void WritePackedTime(const char* key, const DateTime& time) { Preferences::SetString(key, time.ToPackedText()); }

// Seconds as culture-invariant decimal text, and back (0 for unreadable text).
std::string SecondsText(double seconds) {
  char buf[64];
  // Without a format argument to_chars writes the shortest text that reads back as the same
  // double, so 435.0 is stored as "435".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, seconds);
  return ec == std::errc() ? std::string(buf, end) : "0";
}
double ParseSeconds(const std::string& text) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be a number: "12s" parses as 12 but stops before the end, so it counts as
  // unreadable.
  if (ec != std::errc() || end != text.data() + text.size()) {
    Debug::LogWarning("UserEarningsController: \"" + Debug::Excerpt(text) + "\" is no number of seconds; 0 is used");
    return 0;
  }
  return v;
}

}  // namespace

// The floors must stay in ascending order, because FireAppropriateFBEvents stops at the first one
// not passed.
UserEarningsController::UserEarningsController()
    : _userEarningsFloorList{{0.05f, "ltv_0005"}, {0.1f, "ltv_0010"}, {0.5f, "ltv_0050"},
                             {1, "ltv_0100"},     {5, "ltv_0500"},    {10, "ltv_1000"}} {}

void UserEarningsController::Awake() {
  if (instance && instance.get() != this) {
    // The first controller stays; a later one takes down its whole game object, not just itself.
    engine::DestroyImmediate(&gameObject());
    return;
  }
  instance = this;
}

void UserEarningsController::Start() {
  // The events are static and outlive the component, so each listener is added with `this` as its
  // owner, by which OnDestroy removes it.
  addNewUserEarningsEvent.AddListener([this](float earnings, bool isAd) { AddNewUserEarningsHandler(earnings, isAd); },
                                      this);
  addNewInAppPriceEvent.AddListener(
      [this](std::string id, InAppPrice price) { AddNewInAppPriceHandler(id, price); }, this);
  addNewInappToEarnings.AddListener([this](std::string id) { AddNewInAppToEarningsHandler(id); }, this);
  subscribed_ = true;
  if (CheckIfCurrencyRefreshIsRequired()) StartRoutine(CurrencyRefresher());
}

void UserEarningsController::OnDestroy() {
  // False when Start has not run; there is nothing to remove then.
  if (subscribed_) {
    addNewUserEarningsEvent.RemoveListeners(this);
    addNewInAppPriceEvent.RemoveListeners(this);
    addNewInappToEarnings.RemoveListeners(this);
  }
  // A duplicate being destroyed must not clear the reference to the controller that stays.
  if (instance == this) instance.reset();
}

void UserEarningsController::OnApplicationFocus(bool focused) {
  if (focused)
    CheckIfNewSession();
  else
    SetSessionEnd();
}

void UserEarningsController::OnApplicationPause(bool paused) {
  if (paused) ResetRevenueForCurrentSession();
}

// ---- revenue ----

float UserEarningsController::UserTotalEarningsInUsDollars() const {
  return Preferences::GetFloat(USER_TOTAL_EARNINGS_PREFS_KEY, 0);
}

void UserEarningsController::SetUserTotalEarningsInUsDollars(float value) {
  Preferences::SetFloat(USER_TOTAL_EARNINGS_PREFS_KEY, value);
  Preferences::Save();
}

float UserEarningsController::UserAdsEarningsInUsDollars() const {
  return Preferences::GetFloat(USER_ADS_EARNINGS_PREFS_KEY, 0);
}

void UserEarningsController::SetUserAdsEarningsInUsDollars(float value) {
  Preferences::SetFloat(USER_ADS_EARNINGS_PREFS_KEY, value);
  Preferences::Save();
}

// Stores the running total under the key plus the level's index and returns its growth since the
// snapshot of the level before. With 21 stored at level 0 and a total of 22.5 at level 1, level 1
// earned 1.5. A missing earlier snapshot counts as 0, so the whole total is returned, as it is for
// level 0.
float UserEarningsController::Snapshot(const char* key, int levelIndex) {
  const float now = Preferences::GetFloat(key, 0);
  Preferences::SetFloat(std::string(key) + std::to_string(levelIndex), now);
  const float before = levelIndex < 1 ? 0 : Preferences::GetFloat(std::string(key) + std::to_string(levelIndex - 1), 0);
  return now - before;
}

float UserEarningsController::getUserTotalEarningsInUsDollarsForLevelComplete(int levelIndex) {
  return Snapshot(USER_TOTAL_EARNINGS_PREFS_KEY, levelIndex);
}

float UserEarningsController::getUserAdsEarningsInUsDollarsForLevelComplete(int levelIndex) {
  return Snapshot(USER_ADS_EARNINGS_PREFS_KEY, levelIndex);
}

void UserEarningsController::AddNewUserEarningsHandler(float newEarnings, bool isAd) {
  // The stored total must be raised before the floors are checked, since they read it back from
  // the preferences.
  SetUserTotalEarningsInUsDollars(UserTotalEarningsInUsDollars() + newEarnings);
  currentSessionRevenue += newEarnings;
  FireAppropriateFBEvents();
  // Ad revenue goes into both totals, a purchase only into the overall one.
  if (!isAd) return;
  currentSessionRevenueForAds += newEarnings;
  SetUserAdsEarningsInUsDollars(UserAdsEarningsInUsDollars() + newEarnings);
}

void UserEarningsController::AddNewInAppPriceHandler(const std::string& inappId, const InAppPrice& inappPrice) {
  // emplace keeps the first price given for an id; a later one does not replace it.
  inappPricesDictionary.emplace(inappId, inappPrice);
}

void UserEarningsController::AddNewInAppToEarningsHandler(const std::string& inappId) {
  const auto price = inappPricesDictionary.find(inappId);
  // An id without a known price adds 0. Otherwise the local price is converted with the currency
  // rates.
  const float value = price == inappPricesDictionary.end()
                          ? 0
                          : CurrencyConversationHelper::ReturnPriceInUSDollars(price->second.isoCurrencyCode,
                                                                               price->second.inappValue);
  AddNewUserEarningsHandler(value, false);
}

void UserEarningsController::FireAppropriateFBEvents() {
  const float total = UserTotalEarningsInUsDollars();
  for (const UserEarningsFloors& floor : _userEarningsFloorList) {
    // A total equal to a floor has not passed it: 1.0 reaches the floors 0.05, 0.1 and 0.5 and
    // stops at 1. The walk starts from the lowest floor on each call, so avoiding repeated events
    // is left to the floor itself.
    if (total <= floor.UserFloorValue()) break;
    floor.LogAppropriateEventIfNeeded();
  }
}

// Runs on a pause, not at a new play period, so these sums and the play periods cover different
// spans.
void UserEarningsController::ResetRevenueForCurrentSession() {
  currentSessionRevenue = 0;
  currentSessionRevenueForAds = 0;
}

// ---- play periods ----

void UserEarningsController::CheckIfNewSession() {
  const DateTime now = DateTime::Now();
  std::optional<DateTime> end = ReadPackedTime(kEndKey);
  if (!end) {
    // Without a readable end one is set 31 seconds back, just over the limit, so that the check
    // below starts a new period.
    end = now.AddSeconds(-(kSecondsBetweenPeriods + 1));
    WritePackedTime(kEndKey, *end);
  }
  // An absence of exactly 30 seconds still continues the period.
  if ((now - *end).TotalSeconds() > kSecondsBetweenPeriods) {
    NewSession();
    return;
  }
  const std::optional<DateTime> start = ReadPackedTime(kStartKey);
  // A default start time means that this run has had no period yet. It must be tested before the
  // next line overwrites it.
  const bool freshRun = currentSessionStartTime == DateTime();
  currentSessionStartTime = start.value_or(now);
  // A run that continues the last one's period takes the earlier periods' time from the store
  // (all of it but the period's own span up to the last loss of focus), so none is lost.
  if (freshRun && start && Preferences::HasKey(kTimeSpentKey)) {
    // With 400 s stored and a period that ran from 400 to 500, the earlier periods hold 300 s. A
    // loss of focus at 560 then stores 300 + 160 = 460.
    const double earlier = ParseSeconds(Preferences::GetString(kTimeSpentKey)) - (*end - *start).TotalSeconds();
    // Unreadable stored time is taken as 0 and would make the difference negative, hence the lower
    // bound.
    totalTimeSpan = TimeSpan::FromSeconds(earlier > 0 ? earlier : 0);
  }
}

void UserEarningsController::NewSession() {
  const DateTime now = DateTime::Now();
  currentSessionStartTime = now;
  currentSessionTimeSpan = {};
  // The time stored at the last loss of focus already includes the period before, so it becomes
  // the base of the new one. The start key tells whether there was an earlier period, so it is
  // tested before being written below.
  totalTimeSpan = Preferences::HasKey(kStartKey)
                      ? TimeSpan::FromSeconds(ParseSeconds(Preferences::GetString(kTimeSpentKey, "0")))
                      : TimeSpan{};
  WritePackedTime(kStartKey, now);
  SetSessionCount();
}

void UserEarningsController::SetSessionCount() {
  Preferences::SetInt(kSessionsKey, Preferences::HasKey(kSessionsKey) ? Preferences::GetInt(kSessionsKey) + 1 : 1);
}

void UserEarningsController::SetSessionEnd() {
  // The sum is stored without changing totalTimeSpan, so several losses of focus within one period
  // do not count its time twice.
  Preferences::SetString(kTimeSpentKey, SecondsText((totalTimeSpan + GetCurrentSessionTimeSpan()).TotalSeconds()));
  WritePackedTime(kEndKey, DateTime::Now());
}

int UserEarningsController::GetSessionsCount() const { return Preferences::GetInt(kSessionsKey, 1); }

TimeSpan UserEarningsController::GetCurrentSessionTimeSpan() const {
  // Measured by the wall clock from the period's start, so short absences that did not end the
  // period are included.
  return currentSessionTimeSpan + (DateTime::Now() - currentSessionStartTime);
}

TimeSpan UserEarningsController::GetTimeSpentInApplication() const { return totalTimeSpan + GetCurrentSessionTimeSpan(); }

// ---- currency rates ----

bool UserEarningsController::CheckIfCurrencyRefreshIsRequired() {
  currentDate = DateTime::Now();
  const std::optional<DateTime> last = ReadPackedTime(currency_fetch_success_time_prefs_key);
  if (!last) return true;
  const double minutes = (currentDate - *last).TotalMinutes();
  // The log shows whole minutes but the test uses the fraction: 1440.5 is logged as 1440 and is
  // due, while exactly 1440 is not.
  Debug::LogWarning("difference.Minutes: " + std::to_string(int64_t(minutes)));
  return minutes > min_time_diff_between_requests;
}

engine::Routine UserEarningsController::CurrencyRefresher() {
  if (currencyRatesHost.empty()) {
    Debug::Log("UserEarningsController: no currency-rates host is set; the cached rates stay");
    co_return;
  }
  // Works on a copy, leaving the configured host as it is; trailing slashes go because kRatesPath
  // begins with one.
  std::string url = currencyRatesHost;
  while (!url.empty() && url.back() == '/') url.pop_back();
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url + kRatesPath);
  co_await request;
  const std::string text = request->text();
  // Only a successful answer whose "rates" is an object replaces the cache.
  if (request->result != engine::WebRequest::Result::Success || !CurrencyConversationHelper::ReadRates(text)) {
    Debug::LogWarning("UserEarningsController: the currency rates were not refreshed (" +
                      (request->error.empty() ? "no rates in the answer" : request->error) + "); the cached rates stay");
    co_return;
  }
  CurrencyConversationHelper::StoreJsonInMemory(text);
  // The time is written only together with new rates, so after a failed download the old time
  // stays and a later Start finds the refresh still due.
  WritePackedTime(currency_fetch_success_time_prefs_key, DateTime::Now());
  Preferences::Save();
}

ENGINE_REGISTER_TYPE(UserEarningsController::InAppPrice) {
  t.Field("inappValue", &UserEarningsController::InAppPrice::inappValue);
  t.Field("isoCurrencyCode", &UserEarningsController::InAppPrice::isoCurrencyCode);
}

ENGINE_REGISTER_TYPE(UserEarningsController) {
  // Only the host is registered as a field; the revenue and time figures are not.
  t.Field("currencyRatesHost", &UserEarningsController::currencyRatesHost);
  t.Method("GetSessionsCount", &UserEarningsController::GetSessionsCount);
  t.Method("CheckIfNewSession", &UserEarningsController::CheckIfNewSession);
  t.Method("SetSessionEnd", &UserEarningsController::SetSessionEnd);
  t.Method("ResetRevenueForCurrentSession", &UserEarningsController::ResetRevenueForCurrentSession);
  t.Method("FireAppropriateFBEvents", &UserEarningsController::FireAppropriateFBEvents);
}
