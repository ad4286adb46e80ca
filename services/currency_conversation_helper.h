#pragma once

#include <map>
#include <optional>
#include <string>

// Converts prices in local currencies to US dollars with a table of rates: the cached rates
// document of the preferences, else the built-in copy (which is then cached). The table is built
// on first use and serves the rest of the run.
class CurrencyConversationHelper {
 public:
  static constexpr const char* kJsonKey = "json_currency_prefs_key";
  static constexpr const char* kBuiltInRates = "CurrencyRates/currency_rates";

  // `valueForConverting` in `isoCode` as US dollars; 0 when either rate is missing (a rate of 0
  // or less counts as missing) or the table cannot be read.
  static float ReturnPriceInUSDollars(const std::string& isoCode, float valueForConverting);
  static void InitializeConversationDictionary();
  static std::string GetJsonFromMemory();
  static void StoreJsonInMemory(const std::string& json);
  static std::string GetJsonFromResources();
  // The "rates" of a rates document; absent unless it is JSON whose "rates" is an object.
  static std::optional<std::map<std::string, float>> ReadRates(const std::string& json);
  // Forgets the table (the next use builds it again), as a new run does.
  static void ClearConversationDictionary() { currencyConversationsDictionary.reset(); }

  static inline std::optional<std::map<std::string, float>> currencyConversationsDictionary;
};
