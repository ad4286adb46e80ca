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

void RichTextBase::ForceMeshUpdate() {
  TextGenerationSettings s;
  s.font = font.get();
  s.fontSize = fontSize;
  s.lineSpacing = lineSpacing;
  s.richText = true;
  s.textAnchor = alignment;
  s.horizontalOverflow = enableWordWrapping ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.generationExtents = rectTransform().rect().size();
  layout_.Populate(text, s);
  ++meshUpdates_;
}

}  // namespace engine
