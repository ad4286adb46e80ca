// A preferences file from outside, read at start as the game reads its store. Nothing the file
// held is lost: a file that is not read whole is set aside byte for byte. What the store keeps
// is written back (as the game's next save does) and reads back the same, with no error.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/data/preferences.h"
#include "engine/testing/temp_folder.h"
#include "fuzz/fuzz_log_check.h"

namespace {

using fuzzing::FuzzLogCheck;
namespace fs = std::filesystem;

void Empty(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzLogCheck check;
  static const engine::testing::TempFolder folder;
  static const bool added = (FuzzLogCheck::AddFolder(folder.path()), true);
  (void)added;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Empty(folder.path());
  folder.Write(engine::PreferencesStore::kFileName, input);

  std::string kept;
  {
    engine::PreferencesStore store(folder.path());
    kept = store.Serialise();
    int aside = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("prefs.json.corrupt-", 0) != 0) continue;
      ++aside;
      if (folder.Read(name) != input) FuzzLogCheck::Fail("the file set aside is not the file that was read");
    }
    if (aside > 1) FuzzLogCheck::Fail("the file was set aside twice");
    if (aside == 0 && store.dirty()) FuzzLogCheck::Fail("keys were dropped but the file was not set aside");
  }  // the store saves what it kept

  const int errors = check.errors();
  engine::PreferencesStore again(folder.path());
  if (check.errors() != errors) FuzzLogCheck::Fail("the store's own save does not read back cleanly");
  if (again.Serialise() != kept) FuzzLogCheck::Fail("the store's own save reads back different values");
  return 0;
}
