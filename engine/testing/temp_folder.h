#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::testing {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `text` to `relative` inside the folder (folders made as needed); returns its path.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view text) const;
  // The text of a file inside the folder, empty when missing.
  std::string Read(const std::filesystem::path& relative) const;

 private:
  std::filesystem::path path_;
};

}  // namespace engine::testing
