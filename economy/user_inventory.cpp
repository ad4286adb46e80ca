/*
 * Keeps the player's balances in memory and mirrors them as JSON in the preferences. Adds, queries
 * and spends first go through LoadInventory, which does its work once per object: it takes the
 * stored text, or on a first launch the defaults laid over the authored values. Both kinds of JSON
 * pass through ReadJson, which changes fields one by one and reports whether the text was taken
 * whole. A change then writes the entire wallet back.
 */
#include "economy/user_inventory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/json_records.h"
#include "engine/data/json_value.h"
#include "engine/data/preferences.h"
#include "engine/platform/date_time.h"
#include "services/firebase_custom_controller.h"

namespace Economy::Inventory {

void UserInventory::LoadInventory() {
  if (loaded_) return;
  // Set before reading, so a text that cannot be read also counts as loaded, and later calls leave
  // the values in memory alone.
  loaded_ = true;
  if (engine::Preferences::HasKey(kPrefsKey)) {
    // Nothing is saved now; the stored text stays until the next change of a balance. When part
    // of it could not be taken, the text is kept under another key first.
    const std::string stored = engine::Preferences::GetString(kPrefsKey);
    if (!ReadJson(stored)) KeepUnreadText(stored);
    return;
  }
  const FirebaseCustomController* services = FirebaseCustomController::instance.get();
  // The result of reading the defaults is dropped: what cannot be read leaves the authored values,
  // and the save below turns the outcome into the stored wallet that later launches read.
  if (services && !services->userInventoryDefaultsJson.empty()) LoadFromJson(services->userInventoryDefaultsJson);
  SaveInventory();
}

// Writes the fields as they stand and does not load first; the callers in this class have loaded
// by then.
void UserInventory::SaveInventory() { engine::Preferences::SetString(kPrefsKey, GetJson()); }

std::string UserInventory::GetJson() {
  std::string json = engine::JsonRecords::ToJson(*this);
  engine::Debug::Log(json);
  return json;
}

// Leaves `loaded_` alone, so a first LoadInventory after this still reads the stored wallet or the
// defaults over these values.
void UserInventory::LoadFromJson(const std::string& json) { ReadJson(json); }

namespace {

constexpr int64_t kMostBalance = std::numeric_limits<int32_t>::max();

// A balance as stored: a whole number, held to 0..INT32_MAX. None when it is no whole number;
// `held` tells that it was outside the range.
std::optional<int32_t> ReadBalance(const engine::Value& v, bool& held) {
  // A double takes in numbers far beyond 64 bits, such as 1e40, and still holds each int32_t
  // exactly. Clamping comes before the cast, since casting a double outside the target's range is
  // undefined.
  double n = 0;
  if (v.kind() == engine::Value::Kind::Int)
    n = double(v.AsInt());
  else if (v.kind() == engine::Value::Kind::Float && std::isfinite(v.AsFloat()) && v.AsFloat() == std::trunc(v.AsFloat()))
    n = v.AsFloat();
  else
    return std::nullopt;
  held = n < 0 || n > double(kMostBalance);
  return int32_t(std::clamp(n, 0.0, double(kMostBalance)));
}

std::string Shown(const engine::Value& v) { return engine::Debug::Excerpt(engine::WriteJson(v), 40); }

}  // namespace

bool UserInventory::ReadJson(const std::string& json) {
  // A wallet is some hundred bytes; a stored text of megabytes is quoted short.
  engine::Debug::Log("<color=white>0 LOAD FROM JSON : " + engine::Debug::Excerpt(json, kLoggedJsonLength) + "</color>");
  // Only an object is a wallet (a bare `null` would read as "nothing to change").
  const std::optional<engine::Value> parsed = engine::ParseJson(json);
  if (!parsed || parsed->kind() != engine::Value::Kind::Record) {
    engine::Debug::LogError("UserInventory: the wallet JSON could not be read; the wallet keeps its values");
    return false;
  }
  // Field by field: what can be read is taken, the rest keeps its value; members that name no
  // field are ignored.
  const std::pair<const char*, int32_t*> balances[] = {{"coinsBalance", &coinsBalance},
                                                       {"hintsBalance", &hintsBalance},
                                                       {"skipsBalance", &skipsBalance},
                                                       {"freeHintsBalance", &freeHintsBalance}};
  bool whole = true;
  for (const auto& [key, value] : parsed->AsRecord()) {
    // Stays true for a member that names no field, so unknown members do not make the text count
    // as damaged.
    bool read = true;
    if (key == "adsAreRemoved") {
      read = value.kind() == engine::Value::Kind::Bool;
      if (read) adsAreRemoved = value.AsBool();
    }
    for (const auto& [name, field] : balances) {
      if (key != name) continue;
      bool held = false;
      const std::optional<int32_t> n = ReadBalance(value, held);
      read = n.has_value();
      if (!n) break;
      *field = *n;
      // The clamped number is already in the field and the original one is gone from it, so the
      // text counts as not whole and LoadInventory keeps it aside.
      if (held) {
        whole = false;
        engine::Debug::LogWarning("UserInventory: \"" + key + "\" reads " + Shown(value) + ", outside 0.." +
                                  std::to_string(kMostBalance) + "; it is " + std::to_string(*n));
      }
    }
    if (!read) {
      whole = false;
      engine::Debug::LogError("UserInventory: \"" + key + "\" reads " + Shown(value) +
                              ", which it cannot hold; it keeps its value");
    }
  }
  return whole;
}

void UserInventory::KeepUnreadText(const std::string& text) {
  const std::string stamp = engine::DateTime::Now().ToString();
  std::string key = std::string(kPrefsKey) + ".unread " + stamp;
  // Two texts kept within the same second would share a key; the second gets " 2" at its end, the
  // third " 3", so none replaces another.
  for (int i = 2; engine::Preferences::HasKey(key); ++i)
    key = std::string(kPrefsKey) + ".unread " + stamp + " " + std::to_string(i);
  engine::Preferences::SetString(key, text);
  engine::Debug::LogError("UserInventory: the stored wallet could not be read whole; its text is kept under \"" + key + "\"");
}

namespace {
// Adds to one balance of a loaded wallet, held to 0..INT32_MAX, and saves.
void Add(UserInventory& wallet, int32_t& balance, int num) {
  // `balance` refers to a field of `wallet`, so the sum below starts from the loaded value.
  wallet.LoadInventory();
  // The sum is made in 64 bits: 2147483640 + 25 would overflow an int, here it ends at 2147483647.
  // A balance of 1 with -5 added ends at 0.
  balance = int32_t(std::clamp<int64_t>(int64_t(balance) + num, 0, kMostBalance));
  wallet.SaveInventory();
}
}  // namespace

void UserInventory::AddCoins(int num) { Add(*this, coinsBalance, num); }
void UserInventory::AddHints(int num) { Add(*this, hintsBalance, num); }
void UserInventory::AddSkips(int num) { Add(*this, skipsBalance, num); }
void UserInventory::AddFreeHints(int num) { Add(*this, freeHintsBalance, num); }

void UserInventory::SetAdsAreRemoved() {
  // Without the load, the save would write authored balances over the stored wallet.
  LoadInventory();
  adsAreRemoved = true;
  SaveInventory();
}

bool UserInventory::HasCoins(int num) {
  LoadInventory();
  return coinsBalance >= num;
}

bool UserInventory::HasHints(int num) {
  LoadInventory();
  return hintsBalance >= num;
}

bool UserInventory::HasSkips(int num) {
  LoadInventory();
  return skipsBalance >= num;
}

bool UserInventory::HasFreeHints(int num) {
  LoadInventory();
  return freeHintsBalance >= num;
}

bool UserInventory::TryToSpendCoins(int num, std::string /*onWhat*/) {
  if (!HasCoins(num)) return false;
  AddCoins(-num);
  return true;
}

bool UserInventory::TryToSpendHints(int num) {
  // HasFreeHints also loads the wallet, so the subtractions work on loaded values. Pools are not
  // mixed: with 1 free and 5 paid, spending 2 leaves 1 and 3; with 1 and 1 it fails.
  if (HasFreeHints(num))
    freeHintsBalance -= num;
  else if (HasHints(num))
    hintsBalance -= num;
  else
    return false;
  SaveInventory();
  return true;
}

bool UserInventory::TryToSpendSkips(int num) {
  if (!HasSkips(num)) return false;
  AddSkips(-num);
  return true;
}

}  // namespace Economy::Inventory

using Economy::Inventory::UserInventory;

// ReadJson has its own table of names: a balance added here is ignored on loading until it is
// added there too.
ENGINE_REGISTER_TYPE(Economy::Inventory::UserInventory) {
  t.Field("coinsBalance", &UserInventory::coinsBalance);
  t.Field("hintsBalance", &UserInventory::hintsBalance);
  t.Field("skipsBalance", &UserInventory::skipsBalance);
  t.Field("adsAreRemoved", &UserInventory::adsAreRemoved);
  t.Field("freeHintsBalance", &UserInventory::freeHintsBalance);
  t.Method("LoadInventory", &UserInventory::LoadInventory);
  t.Method("SaveInventory", &UserInventory::SaveInventory);
  t.Method("GetJson", &UserInventory::GetJson);
  t.Method("LoadFromJson", &UserInventory::LoadFromJson);
  t.Method("AddCoins", &UserInventory::AddCoins);
  t.Method("AddHints", &UserInventory::AddHints);
  t.Method("AddSkips", &UserInventory::AddSkips);
  t.Method("AddFreeHints", &UserInventory::AddFreeHints);
  t.Method("SetAdsAreRemoved", &UserInventory::SetAdsAreRemoved);
  t.Method("HasCoins", &UserInventory::HasCoins);
  t.Method("HasHints", &UserInventory::HasHints);
  t.Method("HasSkips", &UserInventory::HasSkips);
  t.Method("HasFreeHints", &UserInventory::HasFreeHints);
  t.Method("TryToSpendCoins", &UserInventory::TryToSpendCoins);
  t.Method("TryToSpendHints", &UserInventory::TryToSpendHints);
  t.Method("TryToSpendSkips", &UserInventory::TryToSpendSkips);
}
