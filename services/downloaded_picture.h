#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// A picture fetched from the web: its bytes and its size in pixels, read from the header of a
// PNG, JPEG or GIF file.
struct DownloadedPicture {
  std::vector<uint8_t> bytes;
  int width = 0;
  int height = 0;

  // Absent when the bytes are no picture of those kinds (or one cut short before its size).
  static std::optional<DownloadedPicture> Read(std::vector<uint8_t> bytes);
};
