/*
 * Passes a text component's fields to TextLayout as generation settings, for laying out or
 * measuring in the current rectangle. Layout fills the member layout_, while the preferred sizes
 * are measured apart and leave it alone.
 */
#include "engine/ui/text.h"

#include "engine/core/registration.h"
#include "engine/ui/layout_inputs.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_REGISTER_TYPE(Text) {
  t.Field("text", &Text::text);
  t.Field("font", &Text::font);
  t.Field("fontSize", &Text::fontSize);
  t.Field("lineSpacing", &Text::lineSpacing);
  t.Field("supportRichText", &Text::supportRichText);
  t.Field("alignment", &Text::alignment);
  t.Field("horizontalOverflow", &Text::horizontalOverflow);
  t.Field("verticalOverflow", &Text::verticalOverflow);
  t.Method("SetText", &Text::SetText);
}

std::string Text::fontName() const { return font ? font->name() : std::string(); }

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
  TextGenerationSettings s;
  s.font = font.get();
  s.fontSize = float(fontSize);
  s.lineSpacing = lineSpacing;
  s.richText = supportRichText;
  s.textAnchor = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.generationExtents = extents;
  return s;
}

const TextLayout& Text::cachedTextGenerator() {
  // Lays the text out again on every call, so edits to the fields need no invalidation. The
  // returned reference is to the member, and the next call overwrites its lines.
  layout_.Populate(text, GetGenerationSettings(rectTransform().rect().size()));
  return layout_;
}

float Text::preferredWidth() const {
  return TextLayout::PreferredWidth(text, GetGenerationSettings(rectTransform().rect().size()));
}

float Text::preferredHeight() const {
  return TextLayout::PreferredHeight(text, GetGenerationSettings(rectTransform().rect().size()));
}

void Text::RecordInputs(LayoutInputs& out) const {
  // Has to cover whatever the preferred sizes depend on, so a new field that affects them belongs
  // here as well. The font's metrics are added beside its pointer because they can change while
  // the pointer stays the same.
  out.Add(std::string_view(text));
  const Font* f = font.get();
  out.Add(static_cast<const void*>(f));
  if (f) {
    out.Add(f->advance);
    out.Add(f->lineHeight);
    out.Add(std::string_view(f->file));
  }
  out.Add(fontSize);
  out.Add(lineSpacing);
  out.Add(supportRichText);
  out.Add(alignment);
  out.Add(horizontalOverflow);
  out.Add(verticalOverflow);
}

}  // namespace engine
