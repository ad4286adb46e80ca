/*
 * Holds the text component's settings and turns them into a text layout sized to the object's
 * rectangle. SetText only stores the string; ForceMeshUpdate lays it out at once. ShapeArabic
 * rewrites the stored text itself, leaving markup tags as they are.
 */
#include "engine/ui/rich_text.h"

#include "engine/core/registration.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_REGISTER_TYPE(RichTextBase) {
  t.Field("text", &RichTextBase::text);
  t.Field("font", &RichTextBase::font);
  t.Field("fontSize", &RichTextBase::fontSize);
  t.Field("alignment", &RichTextBase::alignment);
  t.Field("enableWordWrapping", &RichTextBase::enableWordWrapping);
  t.Field("lineSpacing", &RichTextBase::lineSpacing);
  t.Method("SetText", &RichTextBase::SetText);
  t.Method("ForceMeshUpdate", &RichTextBase::ForceMeshUpdate);
}

ENGINE_REGISTER_TYPE(RichText) {}

ENGINE_REGISTER_TYPE(RichWorldText) {
  t.Field("sortingLayerName", &RichWorldText::sortingLayerName);
  t.Field("sortingOrder", &RichWorldText::sortingOrder);
}

void RichTextBase::SetText(std::string value) { text = std::move(value); }

std::string RichTextBase::fontName() const { return font ? font->name() : std::string(); }

TextGenerationSettings RichTextBase::GenerationSettings() const {
  TextGenerationSettings s;
  s.font = font.get();
  s.fontSize = fontSize;
  s.lineSpacing = lineSpacing;
  s.richText = true;
  s.textAnchor = alignment;
  s.horizontalOverflow = enableWordWrapping ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.generationExtents = rectTransform().rect().size();
  return s;
}

void RichTextBase::ForceMeshUpdate() {
  layout_.Populate(text, GenerationSettings());
  ++meshUpdates_;
}

// Lines are broken on the unshaped text first and fixed as line ends, so the result suits the
// rectangle's present width only. The stored text is replaced, so a second call would start from
// shaped text.
void RichTextBase::ShapeArabic(ArabicText::Options options) {
  TextLayout lines;
  lines.Populate(text, GenerationSettings());
  SetText(ShapeRuns(lines.WithLineEnds(text, '\n'), options));
}

// Text, tag, text becomes two shaped runs with the tag copied unchanged between them. A run is
// empty when the text starts with a tag or two tags touch.
std::string RichTextBase::ShapeRuns(std::string_view text, ArabicText::Options options) {
  std::string out;
  out.reserve(text.size());
  size_t run = 0;  // start of the run not shaped yet
  for (size_t i = 0; i < text.size();) {
    const size_t tag = TextLayout::TagLength(text, i);
    if (tag == 0) {
      ++i;
      continue;
    }
    out += ArabicText::Shape(text.substr(run, i - run), options);
    out.append(text.substr(i, tag));
    i += tag;
    run = i;
  }
  // Shapes what follows the last tag, or the whole text when it has none.
  out += ArabicText::Shape(text.substr(run), options);
  return out;
}

}  // namespace engine
