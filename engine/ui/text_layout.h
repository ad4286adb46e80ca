#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Font;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// How a text is laid out: the font and size, the box it goes into and what happens at its edges.
struct TextGenerationSettings {
  const Font* font = nullptr;
  float fontSize = 14;
  float lineSpacing = 1;
  bool richText = true;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  Vector2 generationExtents;  // the box size; 0 on an axis means unbounded
};

// One laid-out line. `startCharIdx` is the byte offset of its first character in the UTF-8
// text, so text.substr(a.startCharIdx, b.startCharIdx - a.startCharIdx) is line a.
struct TextLine {
  int startCharIdx = 0;
  float width = 0;   // without trailing blanks
  float height = 0;
  float topY = 0;    // from the box's top edge, downward negative, alignment applied
};

// Breaks a text into lines with the installed font metrics. Lines break at line feeds and,
// when wrapping, after the last blank that fits (a word longer than the box breaks at the
// character that overflows). Blanks at a line's end may overflow. With rich text on, markup
// tags take no room. With vertical truncation only lines that fit the box height are kept.
class TextLayout {
 public:
  void Populate(std::string_view text, const TextGenerationSettings& settings);
  const std::vector<TextLine>& lines() const { return lines_; }
  int lineCount() const { return int(lines_.size()); }

  // The width of the text on unwrapped lines (the widest line).
  static float PreferredWidth(std::string_view text, const TextGenerationSettings& settings);
  // The height of the text wrapped to the settings' width.
  static float PreferredHeight(std::string_view text, const TextGenerationSettings& settings);
  // The byte length of a markup tag starting at `i` ("<b>", "</color>", "<size=40>"), or 0.
  static size_t TagLength(std::string_view text, size_t i);

  // `text`, the text last laid out, with `lineEnding` put where a laid-out line ends without a
  // line feed or a carriage return of its own, so that each line can be reordered on its own.
  std::string WithLineEnds(std::string_view text, char lineEnding) const;

 private:
  std::vector<TextLine> lines_;
};

}  // namespace engine
