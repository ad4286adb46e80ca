/*
 * Applies each fade step to the text and its outline, while progress is read from the text alone.
 */
#include "presentation/fade_in_out_text.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

void FadeInOutText::FindTargets() {
  objectsText = GetComponent<engine::Text>();
  outline = GetComponent<engine::Outline>();
}

void FadeInOutText::SetTextColor(float value) {
  if (objectsText) objectsText->color.a = value;
}

void FadeInOutText::SetOutLineColor(float value) {
  if (outline) outline->effectColor.a = value;
}

// Puts both on the same alpha, unlike AddAlpha, which keeps the gap between them: 0.2 and 0.5 with
// a step of 0.1 become 0.3 and 0.6.
void FadeInOutText::SetAlpha(float value) {
  SetTextColor(value);
  SetOutLineColor(value);
}

void FadeInOutText::AddAlpha(float delta) {
  if (objectsText) objectsText->color.a += delta;
  if (outline) outline->effectColor.a += delta;
}

ENGINE_REGISTER_TYPE(FadeInOutText) {
  t.Field("objectsText", &FadeInOutText::objectsText);
  t.Field("outline", &FadeInOutText::outline);
  t.Method("FadeInText", &FadeInOutText::FadeInText);
  t.Method("FadeOutText", &FadeInOutText::FadeOutText);
  t.Method("SetTextColor", &FadeInOutText::SetTextColor);
  t.Method("SetOutLineColor", &FadeInOutText::SetOutLineColor);
}
