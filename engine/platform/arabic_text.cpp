/*
 * Turns UTF-8 in reading order into shaped UTF-8 in drawing order, by way of UTF-32. Shape cuts
 * the text at line feeds and hands each line to ShapeLine, which filters marks and digits and then
 * runs the FriBidi passes. Each pass reads arrays filled by the ones before it, so their order is
 * fixed.
 */
#include "engine/platform/arabic_text.h"

#include <fribidi.h>

#include <vector>

#include "engine/platform/utf8.h"

namespace engine {

bool ArabicText::IsDiacritic(char32_t c) {
  return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) ||
         (c >= 0x06E7 && c <= 0x06E8) || (c >= 0x06EA && c <= 0x06ED);
}

namespace {

std::u32string ShapeLine(std::u32string line, const ArabicText::Options& o) {
  std::u32string in;
  in.reserve(line.size());
  for (char32_t c : line) {
    if (!o.keepDiacritics && ArabicText::IsDiacritic(c)) continue;
    // The digit '7' becomes 0x0660 + 7 = 0x0667. This comes before the bidi types are read, so the
    // levels are worked out for the digits that are drawn.
    if (o.easternDigits && c >= U'0' && c <= U'9') c = 0x0660 + (c - U'0');
    in.push_back(c);
  }
  const FriBidiStrIndex n = FriBidiStrIndex(in.size());
  if (n == 0) return in;
  std::vector<FriBidiChar> str(in.begin(), in.end());
  std::vector<FriBidiCharType> types(in.size());
  std::vector<FriBidiBracketType> brackets(in.size());
  std::vector<FriBidiLevel> levels(in.size());
  std::vector<FriBidiJoiningType> joining(in.size());
  fribidi_get_bidi_types(str.data(), n, types.data());
  fribidi_get_bracket_types(str.data(), n, types.data(), brackets.data());
  FriBidiParType base = FRIBIDI_PAR_RTL;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data())) return in;
  fribidi_get_joining_types(str.data(), n, joining.data());
  // The joining types are only the starting values: fribidi_join_arabic rewrites them in place
  // into the forms fribidi_shape picks glyphs by.
  std::vector<FriBidiArabicProp> props(joining.begin(), joining.end());
  fribidi_join_arabic(types.data(), n, levels.data(), props.data());
  const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
  fribidi_shape(flags, levels.data(), n, props.data(), str.data());
  // On failure the caller gets the filtered line unshaped and in reading order; the passes work on
  // the copy in `str`.
  if (!fribidi_reorder_line(flags, types.data(), n, 0, base, levels.data(), str.data(), nullptr)) return in;
  std::u32string out;
  out.reserve(str.size());
  // A ligature leaves a filler where its second letter was.
  for (FriBidiChar c : str)
    if (c != FRIBIDI_CHAR_FILL) out.push_back(char32_t(c));
  return out;
}

}  // namespace

std::string ArabicText::Shape(std::string_view text, Options options) {
  const std::u32string all = utf8::ToUtf32(text);
  std::u32string out;
  out.reserve(all.size());
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(U'\n', start);
    if (end == std::u32string::npos) end = all.size();
    std::u32string line = all.substr(start, end - start);
    // The carriage return is held back so that reordering cannot move it: "AB\r\n" shapes "AB"
    // alone, then gets both ends back.
    bool cr = !line.empty() && line.back() == U'\r';
    if (cr) line.pop_back();
    out += ShapeLine(std::move(line), options);
    if (cr) out.push_back(U'\r');
    if (end == all.size()) break;
    out.push_back(U'\n');
    start = end + 1;
  }
  return utf8::FromUtf32(out);
}

}  // namespace engine
