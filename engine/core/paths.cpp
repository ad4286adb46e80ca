/*
 * Each folder lives in a function-local static built at first use, so other static initialisers
 * can call these; setters assign in place, so references handed out earlier show the new path.
 */
#include "engine/core/paths.h"

namespace engine {

namespace {
std::filesystem::path& Data() {
  static std::filesystem::path p;
  return p;
}
std::filesystem::path& ContentDir() {
  static std::filesystem::path p = "content";
  return p;
}
}  // namespace

const std::filesystem::path& Paths::dataFolder() { return Data(); }
void Paths::SetDataFolder(std::filesystem::path folder) { Data() = std::move(folder); }
const std::filesystem::path& Paths::contentFolder() { return ContentDir(); }
void Paths::SetContentFolder(std::filesystem::path folder) { ContentDir() = std::move(folder); }

}  // namespace engine
