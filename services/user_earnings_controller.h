#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/platform/date_time.h"
#include "services/user_earnings_floors.h"

// Running figures about the player across runs: the play periods and the time in the
// foreground, the revenue in US dollars (in total and from ads) with the six floors it passed,
// and a daily refresh of the currency rates that convert in-app prices. Revenue arrives through
// the three static events (raised by ad and store integrations).
class UserEarningsController : public engine::Component {
  ENGINE_TYPE(UserEarningsController, engine::Component)

 public:
  struct InAppPrice {
    ENGINE_RECORD(InAppPrice)
    // In local currency.
    float inappValue = 0;
    // ISO 4217.
    std::string isoCurrencyCode;
    float InappValue() const { return inappValue; }
    const std::string& IsoCurrencyCode() const { return isoCurrencyCode; }
  };

  static constexpr const char* USER_TOTAL_EARNINGS_PREFS_KEY = "USER_TOTAL_EARNINGS_PREFS_KEY";
  static constexpr const char* USER_ADS_EARNINGS_PREFS_KEY = "USER_ADS_EARNINGS_PREFS_KEY";
  static constexpr const char* currency_fetch_success_time_prefs_key = "currency_fetch_success_time_prefs_key";
  static constexpr double min_time_diff_between_requests = 1440.0;  // minutes
  static constexpr const char* rev_property_name = "total_rev_property";
  static constexpr const char* kRatesPath = "/latest.json";
  static constexpr const char* kSessionsKey = "SessionsCount";
  static constexpr const char* kStartKey = "StartSessionTimestamp";
  static constexpr const char* kEndKey = "EndSessionTimestamp";
  static constexpr const char* kTimeSpentKey = "TimeSpentInApplication";
  // A focus more than this many seconds after the last loss of focus starts a new period.
  static constexpr double kSecondsBetweenPeriods = 30;

  static inline engine::Ref<UserEarningsController> instance;
  // New earnings in US dollars, and whether they came from an ad.
  static inline engine::Event<float, bool> addNewUserEarningsEvent;
  static inline engine::Event<std::string, InAppPrice> addNewInAppPriceEvent;
  static inline engine::Event<std::string> addNewInappToEarnings;
  static inline std::map<std::string, InAppPrice> inappPricesDictionary;

  // The host of the rates document (configuration); empty: no refresh.
  std::string currencyRatesHost;
  engine::DateTime currentDate;
  engine::DateTime oldDate;
  std::vector<UserEarningsFloors> _userEarningsFloorList;
  float currentSessionRevenue = 0;
  float currentSessionRevenueForAds = 0;
  engine::TimeSpan totalTimeSpan;
  engine::TimeSpan currentSessionTimeSpan;
  engine::DateTime currentSessionStartTime;

  UserEarningsController();
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

  float UserTotalEarningsInUsDollars() const;
  void SetUserTotalEarningsInUsDollars(float value);
  float UserAdsEarningsInUsDollars() const;
  void SetUserAdsEarningsInUsDollars(float value);
  // The revenue of the level just finished (the total's snapshot of the level before taken off).
  float getUserTotalEarningsInUsDollarsForLevelComplete(int levelIndex);
  float getUserAdsEarningsInUsDollarsForLevelComplete(int levelIndex);

  void AddNewUserEarningsHandler(float newEarnings, bool isAd);
  void AddNewInAppPriceHandler(const std::string& inappId, const InAppPrice& inappPrice);
  void AddNewInAppToEarningsHandler(const std::string& inappId);
  void FireAppropriateFBEvents();
  void ResetRevenueForCurrentSession();

  void CheckIfNewSession();
  void SetSessionEnd();
  void NewSession();
  void SetSessionCount();
  // "SessionsCount", 1 when absent.
  int GetSessionsCount() const;
  engine::TimeSpan GetCurrentSessionTimeSpan() const;
  engine::TimeSpan GetTimeSpentInApplication() const;

  // The last successful download of the rates is more than a day old (or there is none).
  bool CheckIfCurrencyRefreshIsRequired();
  engine::Routine CurrencyRefresher();
  void SetUserTotalRevProperty() {}
  void LogUserEngagement() {}

 private:
  float Snapshot(const char* key, int levelIndex);
  bool subscribed_ = false;
};
