#pragma once

#include <cstdint>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/registry.h"

namespace Economy::Inventory {

// The wallet: what the player owns. Every change of a balance saves the wallet at once as JSON
// under "LocalUserInventory"; it is loaded once per launch.
class UserInventory : public engine::Asset {
  ENGINE_TYPE(UserInventory, engine::Asset)

 public:
  static constexpr const char* kPrefsKey = "LocalUserInventory";

  // Every field is part of the saved form, in this order.
  int32_t coinsBalance = 100;
  int32_t hintsBalance = 1;  // paid hints
  int32_t skipsBalance = 1;
  bool adsAreRemoved = false;
  int32_t freeHintsBalance = 2;  // spent before paid hints

  // The stored wallet when there is one; otherwise the defaults JSON of the outside services (when
  // set) over the authored values, stored at once.
  void LoadInventory();
  void SaveInventory();
  // The saved form, written to the debug log too.
  std::string GetJson();
  // Overwrites the fields the JSON names; does not save. A text that is not a wallet JSON changes
  // nothing (logged).
  void LoadFromJson(const std::string& json);

  void AddCoins(int num);
  void AddHints(int num);
  void AddSkips(int num);
  void AddFreeHints(int num);
};

}  // namespace Economy::Inventory
