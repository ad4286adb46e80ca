/*
 * Locale plays no part in either the case folding or the number formatting here.
 */
#include "engine/core/strings.h"

#include <charconv>

namespace engine {

namespace {
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

std::string FloatText(float v) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  // to_chars writes no terminating null, so r.ptr marks the end of the text.
  return std::string(buffer, r.ptr);
}

}  // namespace engine
