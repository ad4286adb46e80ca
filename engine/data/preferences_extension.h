#pragma once

// String arrays and 64-bit integers kept in the preferences store, in the layouts stored data of
// earlier runs uses:
// - a 64-bit integer is two ints, the low half under key + "_lowBits" and the high half under
//   key + "_highBits";
// - a string array is one string: the Base64 of a header of bytes (3, the string-array code, then
//   one byte per element holding its length in UTF-16 units, at most 255), then "|", then the
//   elements joined with no separator.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PreferencesExtension {
 public:
  static void SetLong(std::string_view key, int64_t value);
  // Each half missing reads as that half of `defaultValue`.
  static int64_t GetLong(std::string_view key, int64_t defaultValue = 0);

  // False (logged, nothing stored) when an element is longer than 255 units.
  static bool SetStringArray(std::string_view key, const std::vector<std::string>& values);
  // Empty when the key is missing; empty and logged when the stored text is not an array.
  static std::vector<std::string> GetStringArray(std::string_view key);

  // The stored text of an array, and its reading (false when it is not an array).
  static bool EncodeStringArray(const std::vector<std::string>& values, std::string& out, std::string* error);
  static bool DecodeStringArray(std::string_view text, std::vector<std::string>& out);
};

}  // namespace engine
