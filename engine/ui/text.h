#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

class LayoutInputs;

// The plain UI text: a string drawn in a font inside its rectangle, with its line layout open to
// the game.
class Text : public Graphic {
  ENGINE_TYPE(Text, Graphic)

 public:
  std::string text;
  Ref<Font> font;
  int fontSize = 14;
  float lineSpacing = 1;
  bool supportRichText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
  // The font's name; empty without a font.
  std::string fontName() const;

  // The component's own settings for a box of this size.
  TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
  // The current text laid out in the current rectangle.
  const TextLayout& cachedTextGenerator();
  float preferredWidth() const;
  float preferredHeight() const;
  // Writes out what the preferred sizes read besides the rectangle.
  void RecordInputs(LayoutInputs& out) const;

 private:
  TextLayout layout_;
};

}  // namespace engine
