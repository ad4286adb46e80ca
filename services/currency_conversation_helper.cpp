/*
 * Converts prices to US dollars through a table read from a JSON document. The first conversion
 * builds the table: the document comes from preferences or, failing that, from the built-in
 * resource, and ReadRates extracts the numbers. The table is static and shared by all callers.
 */
#include "services/currency_conversation_helper.h"

#include "engine/content/content_system.h"
#include "engine/core/log.h"
#include "engine/core/value.h"
#include "engine/data/json_value.h"
#include "engine/data/preferences.h"

std::optional<std::map<std::string, float>> CurrencyConversationHelper::ReadRates(const std::string& json) {
  const std::optional<engine::Value> document = engine::ParseJson(json);
  const engine::Value* rates = document ? document->Find("rates") : nullptr;
  if (!rates || rates->kind() != engine::Value::Kind::Record) return std::nullopt;
  std::map<std::string, float> table;
  // Entries that are not numbers are left out, so their currencies convert to 0 later.
  for (const auto& [code, rate] : rates->AsRecord())
    if (rate.isNumber()) table[code] = float(rate.AsFloat());
  return table;
}

void CurrencyConversationHelper::InitializeConversationDictionary() {
  std::optional<std::map<std::string, float>> table = ReadRates(GetJsonFromMemory());
  if (!table) engine::Debug::LogError("CurrencyConversationHelper: the rates cannot be read; prices count as 0");
  // A failure stores an empty table, not an absent one, so the document is not parsed and the
  // error not logged again for each price.
  currencyConversationsDictionary = table ? std::move(*table) : std::map<std::string, float>{};
}

float CurrencyConversationHelper::ReturnPriceInUSDollars(const std::string& isoCode, float valueForConverting) {
  if (!currencyConversationsDictionary) InitializeConversationDictionary();
  const std::map<std::string, float>& table = *currencyConversationsDictionary;
  const auto from = table.find(isoCode), usd = table.find("USD");
  if (from == table.end() || usd == table.end() || from->second <= 0 || usd->second <= 0) return 0;
  // Dividing by the source rate gives the table's base currency: with EUR 0.8 and USD 1, 4 EUR
  // become 5.
  return valueForConverting / from->second * usd->second;
}

std::string CurrencyConversationHelper::GetJsonFromMemory() {
  if (engine::Preferences::HasKey(kJsonKey)) return engine::Preferences::GetString(kJsonKey);
  std::string json = GetJsonFromResources();
  // An empty text is not cached, since a stored key would keep the resource from being tried
  // again.
  if (!json.empty()) StoreJsonInMemory(json);
  return json;
}

void CurrencyConversationHelper::StoreJsonInMemory(const std::string& json) { engine::Preferences::SetString(kJsonKey, json); }

std::string CurrencyConversationHelper::GetJsonFromResources() {
  return engine::ContentSystem::Get().LoadTextResource(kBuiltInRates).value_or("");
}
