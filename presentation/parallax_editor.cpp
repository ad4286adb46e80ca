/*
 * Links sliders, texts and parallax layers by their shared index. Start shows each layer's speed,
 * stores the starting positions and only then attaches the slider handlers; from there a slider
 * change updates both the text and the layer's speed. The lists may differ in length and hold
 * empty entries, so each access checks for both.
 */
#include "presentation/parallax_editor.h"

#include <cmath>
#include <cstdio>

#include "engine/core/registration.h"

std::string ParallaxEditor::Format(float value) {
  // Halves round away from zero (0.125 shows "0.13"), and a value that rounds to nothing shows
  // no sign.
  double hundredths = std::round(double(value) * 100);
  // Rounding -0.1 gives negative zero, which compares equal to 0 but would print as "-0.00"; the
  // assignment drops the sign.
  if (hundredths == 0) hundredths = 0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", hundredths / 100);
  return buffer;
}

void ParallaxEditor::ShowValue(int index, float value) {
  if (index < int(texts.size()) && texts[size_t(index)]) texts[size_t(index)]->SetText(Format(value));
}

void ParallaxEditor::Start() {
  if (cameraTrans) cameraPosition = cameraTrans->transform().position();
  layerPositions.clear();
  for (size_t i = 0; i < parallaxMove.size(); ++i) {
    // An empty entry shows as 0 and still takes its index, so later entries stay aligned.
    const float speed = parallaxMove[i] ? parallaxMove[i]->speedCoefficient : 0;
    ShowValue(int(i), speed);
    // Set before the handlers below are attached, so this first value is not written back through
    // ChangeValue.
    if (i < sliders.size() && sliders[i]) sliders[i]->SetValue(speed);
    engine::SceneObject* layer = i < layers.size() ? layers[i].get() : nullptr;
    // A missing layer gets a zero vector as a placeholder, which keeps index i the same in both
    // lists.
    layerPositions.push_back(layer ? layer->transform().position() : engine::Vector3{});
  }
  using Handler = void (ParallaxEditor::*)(float);
  // The table is indexed by slider, so its order must follow the numbers in the handler names.
  static constexpr Handler kHandlers[kSliderCount] = {&ParallaxEditor::ChangeValue0, &ParallaxEditor::ChangeValue1,
                                                      &ParallaxEditor::ChangeValue2, &ParallaxEditor::ChangeValue3,
                                                      &ParallaxEditor::ChangeValue4, &ParallaxEditor::ChangeValue5};
  engine::Ref<ParallaxEditor> self(this);
  for (size_t i = 0; i < sliders.size() && i < size_t(kSliderCount); ++i) {
    if (!sliders[i]) continue;
    const Handler handler = kHandlers[i];
    sliders[i]->onValueChanged.AddListener(
        [self, handler](float v) {
          // The listener holds a Ref, so a slider that changes after the editor is gone does
          // nothing.
          if (ParallaxEditor* editor = self.get()) (editor->*handler)(v);
        },
        this);
  }
}

void ParallaxEditor::ChangeValue(int index, float value) {
  ShowValue(index, value);
  if (index < int(parallaxMove.size()) && parallaxMove[size_t(index)])
    parallaxMove[size_t(index)]->speedCoefficient = value;
}

void ParallaxEditor::ResetPositions() {
  if (cameraTrans) cameraTrans->transform().SetPosition(cameraPosition);
  // Positions are stored per parallaxMove entry, so the list can be shorter or longer than layers.
  for (size_t i = 0; i < layers.size() && i < layerPositions.size(); ++i)
    if (layers[i]) layers[i]->transform().SetPosition(layerPositions[i]);
}

ENGINE_REGISTER_TYPE(ParallaxEditor) {
  t.Field("texts", &ParallaxEditor::texts);
  t.Field("sliders", &ParallaxEditor::sliders);
  t.Field("parallaxMove", &ParallaxEditor::parallaxMove);
  t.Field("layers", &ParallaxEditor::layers);
  t.Field("cameraTrans", &ParallaxEditor::cameraTrans);
  t.Field("values", &ParallaxEditor::values);
  t.Field("layerPositions", &ParallaxEditor::layerPositions);
  t.Field("cameraPosition", &ParallaxEditor::cameraPosition);
  t.Method("ChangeValue0", &ParallaxEditor::ChangeValue0);
  t.Method("ChangeValue1", &ParallaxEditor::ChangeValue1);
  t.Method("ChangeValue2", &ParallaxEditor::ChangeValue2);
  t.Method("ChangeValue3", &ParallaxEditor::ChangeValue3);
  t.Method("ChangeValue4", &ParallaxEditor::ChangeValue4);
  t.Method("ChangeValue5", &ParallaxEditor::ChangeValue5);
  t.Method("ResetPositions", &ParallaxEditor::ResetPositions);
}
