// A stored wallet ("LocalUserInventory") from outside, read at launch as the game reads it. A
// text that cannot be read is kept as it was (nothing is saved over it), and whatever the wallet
// then holds saves to a text that reads back to the same wallet, with no error.

#include <cstddef>
#include <cstdint>
#include <string>

#include "economy/user_inventory.h"
#include "engine/data/preferences.h"
#include "fuzz/fuzz_engine.h"
#include "fuzz/fuzz_log_check.h"

namespace {

using Economy::Inventory::UserInventory;
using fuzzing::FuzzLogCheck;

bool Same(const UserInventory& a, const UserInventory& b) {
  return a.coinsBalance == b.coinsBalance && a.hintsBalance == b.hintsBalance && a.skipsBalance == b.skipsBalance &&
         a.adsAreRemoved == b.adsAreRemoved && a.freeHintsBalance == b.freeHintsBalance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzLogCheck check;
  static fuzzing::FuzzEngine engine;  // the wallet reads the current engine's store
  const std::string stored(reinterpret_cast<const char*>(data), size);
  engine::Preferences::DeleteAll();
  engine::Preferences::SetString(UserInventory::kPrefsKey, stored);

  UserInventory wallet;
  wallet.LoadInventory();
  if (engine::Preferences::GetString(UserInventory::kPrefsKey) != stored)
    FuzzLogCheck::Fail("reading the stored wallet changed the stored text");

  const std::string saved = wallet.GetJson();
  const int errors = check.errors();
  UserInventory again;
  again.LoadFromJson(saved);
  if (check.errors() != errors) FuzzLogCheck::Fail("the wallet's own JSON does not read back: " + saved);
  if (!Same(wallet, again)) FuzzLogCheck::Fail("the wallet's own JSON reads back a different wallet: " + saved);
  return 0;
}
