#pragma once

#include <filesystem>

namespace engine {

// Folders of the running game. The data folder holds saves, caches and the log; when it is
// empty nothing is written to disk (tests run so unless they set one).
class Paths {
 public:
  static const std::filesystem::path& dataFolder();
  static void SetDataFolder(std::filesystem::path folder);
  static const std::filesystem::path& contentFolder();
  static void SetContentFolder(std::filesystem::path folder);
};

}  // namespace engine
