/*
 * Finds a picture's pixel size from its leading bytes without decoding the image, and keeps the
 * bytes only when that size is usable.
 */
#include "services/downloaded_picture.h"

#include <cstring>

namespace {

uint32_t ReadBigEndian(const std::vector<uint8_t>& b, size_t at, int n) {
  // The first byte ends up highest: 0x01, 0x40 gives 320.
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | b[at + size_t(i)];
  return v;
}

bool PictureSize(const std::vector<uint8_t>& b, int& width, int& height) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The size follows the 8-byte signature, a 4-byte chunk length and the IHDR name, hence offset
  // 16.
  if (b.size() >= 24 && std::memcmp(b.data(), kPng, 8) == 0 && std::memcmp(b.data() + 12, "IHDR", 4) == 0) {
    width = int(ReadBigEndian(b, 16, 4));
    height = int(ReadBigEndian(b, 20, 4));
    return true;
  }
  if (b.size() >= 10 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0)) {
    // GIF stores the low byte first: 0x40, 0x01 gives 320.
    width = b[6] | (b[7] << 8);
    height = b[8] | (b[9] << 8);
    return true;
  }
  if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
    // The segments up to the first frame header (SOF0 to SOF15 but the DHT, JPG and DAC markers).
    size_t at = 2;
    while (at + 4 <= b.size() && b[at] == 0xFF) {
      const uint8_t marker = b[at + 1];
      const size_t length = ReadBigEndian(b, at + 2, 2);
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        if (at + 9 > b.size()) return false;
        height = int(ReadBigEndian(b, at + 5, 2));
        width = int(ReadBigEndian(b, at + 7, 2));
        return true;
      }
      if (length < 2) return false;
      // The length counts its own two bytes but not the marker's two: a segment at 2 with length
      // 16 puts the next at 20.
      at += 2 + length;
    }
  }
  return false;
}

}  // namespace

std::optional<DownloadedPicture> DownloadedPicture::Read(std::vector<uint8_t> bytes) {
  DownloadedPicture picture;
  // A PNG size of 2^31 or more turns negative as an int and is refused here too.
  if (!PictureSize(bytes, picture.width, picture.height) || picture.width <= 0 || picture.height <= 0) return std::nullopt;
  picture.bytes = std::move(bytes);
  return picture;
}
