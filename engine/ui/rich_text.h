#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/platform/arabic_text.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace engine {

// The rich-text renderer's text: markup always on, a font asset, and a mesh the game rebuilds
// on request. Two kinds: RichText on a canvas and RichWorldText placed in the scene.
class RichTextBase : public Graphic {
  ENGINE_TYPE(RichTextBase, Graphic)

 public:
  std::string text;
  Ref<Font> font;
  float fontSize = 36;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool enableWordWrapping = true;
  float lineSpacing = 1;

  const std::string& GetText() const { return text; }
  void SetText(std::string value);
  std::string fontName() const;
  // Lays the text out now (the mesh rebuild); the lines are read from layout().
  void ForceMeshUpdate();
  // How the text is laid out in its rectangle.
  TextGenerationSettings GenerationSettings() const;
  // Replaces the text by its Arabic-shaped form for drawing left to right: laid out in its
  // rectangle, each laid-out line made a line of its own (so a wrapped text reads top to bottom),
  // then each run between markup tags shaped alone, the tags left where they are (so they stay
  // markup, digits inside them Western).
  void ShapeArabic(ArabicText::Options options);
  // Each run of `text` between markup tags shaped alone (line by line); the tags as they are.
  static std::string ShapeRuns(std::string_view text, ArabicText::Options options);
  const TextLayout& layout() const { return layout_; }
  // Times the mesh was rebuilt (tests).
  uint64_t meshUpdates() const { return meshUpdates_; }

 private:
  TextLayout layout_;
  uint64_t meshUpdates_ = 0;
};

class RichText : public RichTextBase {
  ENGINE_TYPE(RichText, RichTextBase)
};

// Drawn among the scene's sprites by its sorting layer and order; not hit by UI pointer events.
class RichWorldText : public RichTextBase {
  ENGINE_TYPE(RichWorldText, RichTextBase)

 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  bool ContainsScreenPoint(Vector2) const override { return false; }
};

}  // namespace engine
