/*
 * Maps case, compares, replaces and converts numbers without reading the process's locale
 * settings. The text overloads of ToUpper and ToLower run the one-character overloads through
 * MapText, and EqualsIgnoreCase lower-cases both sides as it decodes them. Numbers go through
 * from_chars and to_chars, which always use a point as the decimal sign.
 */
#include "engine/platform/culture.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cwctype>

#include "engine/platform/utf8.h"

namespace engine {

namespace {

// The process's global locale is never touched: case mapping goes through a locale object of
// its own, made once. Without one (a C library with no UTF-8 locale) only ASCII is mapped.
locale_t CaseLocale() {
  // The lambda runs once, on the first character beyond ASCII. The locale is never freed, since
  // later calls share it.
  static const locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", locale_t(0));
    return l;
  }();
  return locale;
}

template <class Map>
std::string MapText(std::string_view text, Map map) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    const char32_t c = utf8::Decode(text, i, &n);
    if (c < 0x80)
      out.push_back(char(map(c)));
    else if (c == 0xFFFD && n == 1)
      out.push_back(text[i]);  // a malformed byte is kept as it was
    else
      utf8::Append(out, map(c));
    // The step is the length read, not the length written, as a mapped character may take a
    // different number of bytes.
    i += n;
  }
  return out;
}

}  // namespace

char32_t Culture::ToUpper(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
  const locale_t l = CaseLocale();
  return l ? char32_t(towupper_l(wint_t(c), l)) : c;
}

char32_t Culture::ToLower(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
  const locale_t l = CaseLocale();
  return l ? char32_t(towlower_l(wint_t(c), l)) : c;
}

std::string Culture::ToUpper(std::string_view text) {
  return MapText(text, [](char32_t c) { return ToUpper(c); });
}

std::string Culture::ToLower(std::string_view text) {
  return MapText(text, [](char32_t c) { return ToLower(c); });
}

// Each side moves on by its own byte count, because letters that match may differ in UTF-8 length.
// The final test turns down a text that is only the start of the other.
bool Culture::EqualsIgnoreCase(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    size_t n = 1, m = 1;
    if (ToLower(utf8::Decode(a, i, &n)) != ToLower(utf8::Decode(b, j, &m))) return false;
    i += n;
    j += m;
  }
  return i == a.size() && j == b.size();
}

std::string Culture::ReplaceAll(std::string text, std::string_view code, std::string_view with) {
  // An empty code is found at every position, so the loop below would never end.
  if (code.empty()) return text;
  for (size_t at = text.find(code); at != std::string::npos; at = text.find(code, at + with.size()))
    text.replace(at, code.size(), with);
  return text;
}

std::optional<float> Culture::ParseFloat(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars takes a leading minus but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "1,5" stops at the comma, short of the end; "inf" and "nan" are read in full and fall to
  // isfinite.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Culture::FloatText(float v) {
  // A float's shortest form takes about 15 characters at most, so the buffer cannot run out and
  // r.ec needs no check.
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

}  // namespace engine
