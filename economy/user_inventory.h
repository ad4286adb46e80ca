#pragma once

#include <cstdint>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/registry.h"

namespace Economy::Inventory {

// The wallet: what the player owns. Every change of a balance saves the wallet at once as JSON
// under "LocalUserInventory". The stored wallet is read once per launch, before the first read
// or change: every operation below loads it first, so nothing can overwrite the saved wallet with
// the authored one, whichever component comes first.
class UserInventory : public engine::Asset {
  ENGINE_TYPE(UserInventory, engine::Asset)

 public:
  static constexpr const char* kPrefsKey = "LocalUserInventory";
  // The most of a loaded JSON its log line quotes.
  static constexpr size_t kLoggedJsonLength = 400;

  // Every field is part of the saved form, in this order.
  int32_t coinsBalance = 100;
  int32_t hintsBalance = 1;  // paid hints
  int32_t skipsBalance = 1;
  bool adsAreRemoved = false;
  int32_t freeHintsBalance = 2;  // spent before paid hints

  // Once per launch (later calls do nothing): the stored wallet when there is one (a stored text
  // that cannot be read whole is also kept aside, under "LocalUserInventory.unread <date>", before
  // any change overwrites it); otherwise the defaults JSON of the outside services (when set)
  // over the authored values, stored at once.
  void LoadInventory();
  bool loaded() const { return loaded_; }
  void SaveInventory();
  // The saved form, written to the debug log too.
  std::string GetJson();
  // Overwrites the fields the JSON names, one by one; does not save. A field whose value it cannot
  // hold keeps its value (logged, naming it), a balance outside 0..INT32_MAX is held to that
  // range, and a text that is not a JSON object changes nothing (logged).
  void LoadFromJson(const std::string& json);

  // Each add is held to 0..INT32_MAX.
  void AddCoins(int num);
  void AddHints(int num);
  void AddSkips(int num);
  void AddFreeHints(int num);
  // Sets `adsAreRemoved` and saves: a purchase that removes ads changes no balance.
  void SetAdsAreRemoved();

  bool HasCoins(int num);
  // Paid hints only.
  bool HasHints(int num);
  bool HasSkips(int num);
  bool HasFreeHints(int num);

  // Without the balance: false and nothing changes. `onWhat` (the item's id) is not used.
  bool TryToSpendCoins(int num, std::string onWhat);
  // The whole amount from one pool: free hints when they cover it, else paid hints.
  bool TryToSpendHints(int num);
  bool TryToSpendSkips(int num);

 private:
  // LoadFromJson's work: true when every member it names was taken as it stands.
  bool ReadJson(const std::string& json);
  void KeepUnreadText(const std::string& text);

  bool loaded_ = false;
};

}  // namespace Economy::Inventory
