/*
 * Breaks text into lines and gives each a start, width, height and top. Populate does the work in
 * one pass over the UTF-8 bytes, then drops lines that do not fit and places the rest by the
 * anchor. The preferred sizes run the same pass with overflow settings on a per-thread layout, and
 * WithLineEnds uses the stored line starts to write the breaks into a string. Those starts are
 * byte offsets, so they hold only for the text last given to Populate.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cctype>

#include "engine/core/registration.h"
#include "engine/platform/utf8.h"
#include "engine/ui/font.h"

namespace engine {

ENGINE_REGISTER_ENUM(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                     {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                     {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                     {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                     {"LowerRight", TextAnchor::LowerRight})
ENGINE_REGISTER_ENUM(HorizontalWrapMode, {"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow})
ENGINE_REGISTER_ENUM(VerticalWrapMode, {"Truncate", VerticalWrapMode::Truncate},
                     {"Overflow", VerticalWrapMode::Overflow})

size_t TextLayout::TagLength(std::string_view text, size_t i) {
  // Returns the tag's length with both brackets, or 0 if none starts here: "<b>" gives 3,
  // "</color>" gives 8 and "<3" gives 0.
  if (i >= text.size() || text[i] != '<') return 0;
  size_t k = i + 1;
  if (k < text.size() && text[k] == '/') ++k;
  const size_t nameStart = k;
  while (k < text.size() && (std::isalpha(static_cast<unsigned char>(text[k])) || text[k] == '-')) ++k;
  if (k == nameStart) return 0;
  while (k < text.size() && text[k] != '>' && text[k] != '<' && text[k] != '\n') ++k;
  // The scan also stops at a line break or another '<', so a stray '<' stays ordinary text and
  // does not swallow what follows.
  if (k >= text.size() || text[k] != '>') return 0;
  return k + 1 - i;
}

void TextLayout::Populate(std::string_view text, const TextGenerationSettings& s) {
  lines_.clear();
  const FontMetrics& m = FontMetrics::Current();
  const float lineHeight = m.LineHeight(s.font, s.fontSize) * s.lineSpacing;
  const float limit = s.generationExtents.x;
  // A rectangle without width turns wrapping off.
  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && limit > 0;
  constexpr float kEps = 1e-3f;

  size_t lineStart = 0;
  float width = 0;          // of the current line so far
  float visible = 0;        // of the current line without trailing blanks
  size_t breakAt = 0;       // where the next line starts after the last blank, 0 = none
  float widthAtBreak = 0;   // the line's width up to and including that blank
  float visibleAtBreak = 0; // its width before the blanks
  bool hasGlyph = false;    // the current line holds something other than blanks

  auto push = [&](size_t start, float w) { lines_.push_back({int(start), w, lineHeight, 0}); };

  for (size_t i = 0; i < text.size();) {
    if (s.richText)
      if (size_t tag = TagLength(text, i)) {
        // A tag takes no width and is no place to break, but its bytes stay within the line's
        // range.
        i += tag;
        continue;
      }
    size_t len = 1;
    const char32_t c = utf8::Decode(text, i, &len);
    if (c == '\n') {
      push(lineStart, visible);
      lineStart = i + len;
      width = visible = 0;
      breakAt = 0;
      hasGlyph = false;
      i += len;
      continue;
    }
    const float adv = m.Advance(s.font, c, s.fontSize);
    // Blanks never start a wrap themselves; they widen the line and move the break point, while
    // visible keeps the width without them.
    if (c == ' ' || c == '\t') {
      width += adv;
      breakAt = i + len;
      widthAtBreak = width;
      visibleAtBreak = visible;
      i += len;
      continue;
    }
    // With glyphs 10 wide and a limit of 50, "abc def" reaches 50 at 'd' and breaks at 'e': the
    // first line gets width 30, and the second starts at byte 4 with 50 - 40 = 10 already used.
    // The hasGlyph test lets a glyph wider than the limit stand on its line, so no empty line is
    // made before it.
    if (wrap && hasGlyph && width + adv > limit + kEps) {
      if (breakAt > lineStart) {
        push(lineStart, visibleAtBreak);
        lineStart = breakAt;
        width -= widthAtBreak;
        visible = width;
      } else {
        // A word longer than the line has no blank to break at and is split before this glyph.
        push(lineStart, visible);
        lineStart = i;
        width = visible = 0;
      }
      breakAt = 0;
    }
    width += adv;
    visible = width;
    hasGlyph = true;
    i += len;
  }
  // The last line is added even when empty, so empty text has one line and a final '\n' opens
  // another.
  push(lineStart, visible);

  if (s.verticalOverflow == VerticalWrapMode::Truncate && s.generationExtents.y > 0) {
    // Keeps only lines that fit whole: a height of 50 holds two lines of 20. The list can end up
    // empty.
    size_t fit = 0;
    while (fit < lines_.size() && float(fit + 1) * lineHeight <= s.generationExtents.y + kEps) ++fit;
    lines_.resize(fit);
  }

  const float total = float(lines_.size()) * lineHeight;
  const float box = s.generationExtents.y;
  float top = 0;
  // Relies on the anchors being numbered three to a row, from upper to lower. Tops run downwards
  // from 0: with a box of 100 and 40 of text, middle starts at -30 and lower at -60.
  const int row = int(s.textAnchor) / 3;
  if (box > 0 && row == 1) top = -(box - total) * 0.5f;
  if (box > 0 && row == 2) top = -(box - total);
  for (size_t k = 0; k < lines_.size(); ++k) lines_[k].topY = top - float(k) * lineHeight;
}

namespace {
// The layout a measure fills, kept so that measuring does not allocate once its lines fit.
TextLayout& MeasuringLayout() {
  // Each measure overwrites these lines, so callers reduce them to a number before returning.
  thread_local TextLayout layout;
  return layout;
}
}  // namespace

float TextLayout::PreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
  TextGenerationSettings s = settings;
  // Only '\n' splits lines here, and truncation is off too, so a long line below the box still
  // counts.
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayout& layout = MeasuringLayout();
  layout.Populate(text, s);
  float w = 0;
  for (const TextLine& l : layout.lines()) w = std::max(w, l.width);
  return w;
}

float TextLayout::PreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
  TextGenerationSettings s = settings;
  // Wrapping stays as set, so the height is the one needed at the given width.
  s.verticalOverflow = VerticalWrapMode::Overflow;
  TextLayout& layout = MeasuringLayout();
  layout.Populate(text, s);
  float h = 0;
  for (const TextLine& l : layout.lines()) h += l.height;
  return h;
}

std::string TextLayout::WithLineEnds(std::string_view text, char lineEnding) const {
  if (lines_.empty()) return std::string(text);
  std::string built;
  for (size_t i = 0; i + 1 < lines_.size(); ++i) {
    const size_t from = size_t(lines_[i].startCharIdx);
    const size_t to = size_t(lines_[i + 1].startCharIdx);
    built.append(text.substr(from, to - from));
    // Only wrapped lines need an ending; those that closed with '\n' already have one. With starts
    // 0 and 4, "abc def" becomes "abc ", the ending, then "def".
    if (!built.empty() && built.back() != '\n' && built.back() != '\r') built.push_back(lineEnding);
  }
  // Runs to the end of the text, so lines dropped by truncation are kept in the result, joined to
  // the last line.
  built.append(text.substr(size_t(lines_.back().startCharIdx)));
  return built;
}

}  // namespace engine
