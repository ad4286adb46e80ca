// A content catalog from outside: what it keeps must be safe to use. Every location kept has an
// address of its own and a file that stays inside its folder; following dependencies ends (a
// circle of dependencies included) and visits each location once; locating by a location's own
// labels finds it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_catalog.h"
#include "fuzz/fuzz_log_check.h"

namespace {

using fuzzing::FuzzLogCheck;

// The file joined to a folder, with "." and ".." taken out, is still under the folder, and the
// name has no character a file name of the game may not hold.
void CheckInside(const std::string& file) {
  const std::filesystem::path folder = "/content";
  const std::string joined = (folder / file).lexically_normal().string();
  if (file.empty() || joined.rfind("/content/", 0) != 0 || joined.size() <= 9)
    FuzzLogCheck::Fail("a kept location's file leaves its folder: " + file);
  for (const char c : file)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20)
      FuzzLogCheck::Fail("a kept location's file holds a backslash or a control character");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzLogCheck check;
  std::string error;
  const auto catalog =
      engine::ContentCatalog::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "catalog.json", &error);
  if (!catalog) {
    check.Line(error);
    return 0;
  }
  std::set<std::string> addresses;
  for (const engine::ContentLocation& location : catalog->locations()) {
    if (location.address.empty() || !addresses.insert(location.address).second)
      FuzzLogCheck::Fail("a kept location has no address or one already listed");
    CheckInside(location.file);
    if (location.size < 0 || (location.remote && location.size == 0))
      FuzzLogCheck::Fail("a kept location has a negative size, or is remote without one");
    if (location.remote && location.hash.size() != 64)
      FuzzLogCheck::Fail("a kept remote location has no hash to check its download against");
    if (catalog->Find(location.address) != &location) FuzzLogCheck::Fail("Find does not give the location back");

    std::vector<std::string> missing;
    const std::vector<const engine::ContentLocation*> needed = catalog->WithDependencies(location, &missing);
    std::set<const engine::ContentLocation*> once(needed.begin(), needed.end());
    if (needed.empty() || needed.back() != &location || once.size() != needed.size())
      FuzzLogCheck::Fail("WithDependencies does not end with the location or repeats one");
    for (const std::string& dep : missing)
      if (catalog->Find(dep)) FuzzLogCheck::Fail("a listed dependency is reported missing");

    if (!location.labels.empty()) {
      const auto found = catalog->Locate(location.labels, engine::MergeMode::Intersection);
      const bool has = std::any_of(found.begin(), found.end(),
                                   [&](const engine::ContentLocation& l) { return l.address == location.address; });
      if (!has) FuzzLogCheck::Fail("locating by a location's own labels misses it");
    }
  }
  return 0;
}
