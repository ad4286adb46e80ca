/*
 * Packs 64-bit integers and string arrays into the plain ints and strings of the preferences
 * store. An integer is split into two keys by its bit halves. An array becomes one text whose
 * Base64 header holds the length of each element, so the joined body can be cut apart without
 * separators. Decoding walks that body by code point, counts UTF-16 units and refuses text that
 * does not match its header exactly.
 */
#include "engine/data/preferences_extension.h"

#include <array>

#include "engine/core/log.h"
#include "engine/data/preferences.h"

namespace engine {

namespace {

constexpr uint8_t kStringArrayCode = 3;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
  std::string out;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const uint32_t b0 = bytes[i];
    const uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    const uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    // Bytes missing from the last group count as zero bits and show as '='. The single byte 3
    // gives 0x030000, written "Aw==".
    const uint32_t n = (b0 << 16) | (b1 << 8) | b2;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

// Appends while it reads, so `out` may be partly filled when the answer is false.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out) {
  std::array<int, 256> table{};
  table.fill(-1);
  for (int i = 0; i < 64; ++i) table[uint8_t(kAlphabet[i])] = i;
  if (text.size() % 4 != 0) return false;
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t n = 0;
    int pad = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // '=' is accepted only in the last two places of the last group, and the `pad` test below
      // refuses a letter after it, as in "Aw=A".
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
        n <<= 6;
        continue;
      }
      if (pad || table[uint8_t(c)] < 0) return false;
      n = (n << 6) | uint32_t(table[uint8_t(c)]);
    }
    // Each '=' shifted n as well, so the first byte sits at bits 16 to 23 whatever the padding.
    out.push_back(uint8_t(n >> 16));
    if (pad < 2) out.push_back(uint8_t(n >> 8));
    if (pad < 1) out.push_back(uint8_t(n));
  }
  return true;
}

// The UTF-8 sequence at `pos`: its byte count and its length in UTF-16 units. A byte that starts
// no valid sequence counts as one byte and one unit.
std::pair<size_t, size_t> NextCodePoint(std::string_view s, size_t pos) {
  const uint8_t c = uint8_t(s[pos]);
  size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || pos + len > s.size()) return {1, 1};
  for (size_t k = 1; k < len; ++k)
    if ((uint8_t(s[pos + k]) & 0xC0) != 0x80) return {1, 1};
  // UTF-16 writes a code point above U+FFFF as a surrogate pair, hence two units for four bytes.
  return {len, len == 4 ? 2 : 1};
}

size_t Utf16Length(std::string_view s) {
  size_t units = 0;
  for (size_t pos = 0; pos < s.size();) {
    auto [bytes, u] = NextCodePoint(s, pos);
    pos += bytes;
    units += u;
  }
  return units;
}

}  // namespace

void PreferencesExtension::SetLong(std::string_view key, int64_t value) {
  const uint64_t bits = uint64_t(value);
  Preferences::SetInt(std::string(key) + "_lowBits", int(int32_t(uint32_t(bits & 0xFFFFFFFFu))));
  Preferences::SetInt(std::string(key) + "_highBits", int(int32_t(uint32_t(bits >> 32))));
}

int64_t PreferencesExtension::GetLong(std::string_view key, int64_t defaultValue) {
  const uint64_t def = uint64_t(defaultValue);
  // Through uint32_t, a negative low half cannot spread its sign over the high one: low -1 with
  // high 1 gives 0x00000001FFFFFFFF.
  const uint32_t low = uint32_t(Preferences::GetInt(std::string(key) + "_lowBits", int(int32_t(uint32_t(def)))));
  const uint32_t high = uint32_t(Preferences::GetInt(std::string(key) + "_highBits", int(int32_t(uint32_t(def >> 32)))));
  return int64_t((uint64_t(high) << 32) | low);
}

bool PreferencesExtension::EncodeStringArray(const std::vector<std::string>& values, std::string& out,
                                             std::string* error) {
  std::vector<uint8_t> header{kStringArrayCode};
  size_t total = 0;
  for (const std::string& v : values) {
    const size_t units = Utf16Length(v);
    // The length has to fit the element's single header byte. `out` is still untouched at this
    // point.
    if (units > 255) {
      if (error) *error = "strings cannot be longer than 255 characters";
      return false;
    }
    header.push_back(uint8_t(units));
    total += v.size();
  }
  out = Base64Encode(header);
  out.reserve(out.size() + 1 + total);
  out += '|';
  for (const std::string& v : values) out += v;
  return true;
}

bool PreferencesExtension::DecodeStringArray(std::string_view text, std::vector<std::string>& out) {
  // '|' is not in the Base64 alphabet, so the first one ends the header and elements may hold bars
  // of their own.
  const size_t bar = text.find('|');
  if (bar == std::string_view::npos) return false;
  std::vector<uint8_t> header;
  if (!Base64Decode(text.substr(0, bar), header) || header.empty() || header[0] != kStringArrayCode) return false;
  const std::string_view body = text.substr(bar + 1);
  std::vector<std::string> result;
  size_t pos = 0;
  for (size_t i = 1; i < header.size(); ++i) {
    const size_t start = pos;
    size_t units = 0;
    while (units < header[i]) {
      if (pos >= body.size()) return false;
      auto [bytes, u] = NextCodePoint(body, pos);
      pos += bytes;
      units += u;
    }
    // A code point of two units can step over the length: a header byte of 1 before one ends at 2
    // and is refused.
    if (units != header[i]) return false;
    result.emplace_back(body.substr(start, pos - start));
  }
  // Text left over means the header does not belong to this body. `out` is set only after this
  // check, so a refusal leaves it unchanged.
  if (pos != body.size()) return false;
  out = std::move(result);
  return true;
}

bool PreferencesExtension::SetStringArray(std::string_view key, const std::vector<std::string>& values) {
  std::string text, error;
  if (!EncodeStringArray(values, text, &error)) {
    Debug::LogError("String array not stored under \"" + std::string(key) + "\": " + error);
    return false;
  }
  Preferences::SetString(key, text);
  return true;
}

std::vector<std::string> PreferencesExtension::GetStringArray(std::string_view key) {
  std::vector<std::string> out;
  // Answered first, so a missing key is not logged as a bad value. A key holding an int or a float
  // gets past this and is logged.
  if (!Preferences::HasKey(key)) return out;
  if (!DecodeStringArray(Preferences::GetString(key), out))
    Debug::LogError("The value stored under \"" + std::string(key) + "\" is not a string array");
  return out;
}

}  // namespace engine
