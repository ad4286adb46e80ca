#include "economy/user_inventory.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/json_records.h"
#include "engine/data/json_value.h"
#include "engine/data/preferences.h"
#include "services/firebase_custom_controller.h"

namespace Economy::Inventory {

void UserInventory::LoadInventory() {
  if (loaded_) return;
  loaded_ = true;
  if (engine::Preferences::HasKey(kPrefsKey)) {
    // A stored text that cannot be read leaves the authored values; the text is kept as it was
    // until the next change of a balance.
    LoadFromJson(engine::Preferences::GetString(kPrefsKey));
    return;
  }
  const FirebaseCustomController* services = FirebaseCustomController::instance.get();
  if (services && !services->userInventoryDefaultsJson.empty()) LoadFromJson(services->userInventoryDefaultsJson);
  SaveInventory();
}

void UserInventory::SaveInventory() { engine::Preferences::SetString(kPrefsKey, GetJson()); }

std::string UserInventory::GetJson() {
  std::string json = engine::JsonRecords::ToJson(*this);
  engine::Debug::Log(json);
  return json;
}

void UserInventory::LoadFromJson(const std::string& json) {
  // A wallet is some hundred bytes; a stored text of megabytes is quoted short.
  engine::Debug::Log("<color=white>0 LOAD FROM JSON : " + engine::Debug::Excerpt(json, kLoggedJsonLength) + "</color>");
  // Only an object is a wallet (a bare `null` would read as "nothing to change").
  const std::optional<engine::Value> parsed = engine::ParseJson(json);
  const bool isObject = parsed && parsed->kind() == engine::Value::Kind::Record;
  if (!isObject || !engine::JsonRecords::FromJsonOverwrite(json, *this))
    engine::Debug::LogError("UserInventory: the wallet JSON could not be read; the wallet keeps its values");
}

namespace {
// Adds to one balance of a loaded wallet and saves.
void Add(UserInventory& wallet, int32_t& balance, int num) {
  wallet.LoadInventory();
  balance += num;
  wallet.SaveInventory();
}
}  // namespace

void UserInventory::AddCoins(int num) { Add(*this, coinsBalance, num); }
void UserInventory::AddHints(int num) { Add(*this, hintsBalance, num); }
void UserInventory::AddSkips(int num) { Add(*this, skipsBalance, num); }
void UserInventory::AddFreeHints(int num) { Add(*this, freeHintsBalance, num); }

void UserInventory::SetAdsAreRemoved() {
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
