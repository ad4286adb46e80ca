#include "economy/user_inventory.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/json_records.h"
#include "engine/data/preferences.h"
#include "services/firebase_custom_controller.h"

namespace Economy::Inventory {

void UserInventory::LoadInventory() {
  if (engine::Preferences::HasKey(kPrefsKey)) {
    // A stored text that cannot be read leaves the authored values and is kept as it was.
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
  engine::Debug::Log("<color=white>0 LOAD FROM JSON : " + json + "</color>");
  engine::JsonRecords::FromJsonOverwrite(json, *this);
}

void UserInventory::AddCoins(int num) {
  coinsBalance += num;
  SaveInventory();
}

void UserInventory::AddHints(int num) {
  hintsBalance += num;
  SaveInventory();
}

void UserInventory::AddSkips(int num) {
  skipsBalance += num;
  SaveInventory();
}

void UserInventory::AddFreeHints(int num) {
  freeHintsBalance += num;
  SaveInventory();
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
}
