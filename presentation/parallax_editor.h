#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "presentation/parallax_move.h"

// A tuning panel for the parallax layers: slider i sets the speed of layer i (six at most),
// text i shows it, and a reset puts the camera and the layers back where they started.
class ParallaxEditor : public engine::Component {
  ENGINE_TYPE(ParallaxEditor, engine::Component)

 public:
  static constexpr int kSliderCount = 6;

  std::vector<engine::Ref<engine::Text>> texts;
  std::vector<engine::Ref<engine::Slider>> sliders;
  std::vector<engine::Ref<ParallaxMove>> parallaxMove;
  std::vector<engine::Ref<engine::SceneObject>> layers;
  engine::Ref<engine::SceneObject> cameraTrans;
  std::vector<float> values;  // not used
  std::vector<engine::Vector3> layerPositions;
  engine::Vector3 cameraPosition;

  void Start() override;

  void ChangeValue0(float value) { ChangeValue(0, value); }
  void ChangeValue1(float value) { ChangeValue(1, value); }
  void ChangeValue2(float value) { ChangeValue(2, value); }
  void ChangeValue3(float value) { ChangeValue(3, value); }
  void ChangeValue4(float value) { ChangeValue(4, value); }
  void ChangeValue5(float value) { ChangeValue(5, value); }
  void ResetPositions();

  // The value as the panel shows it: two decimals ("0.00").
  static std::string Format(float value);

 private:
  void ChangeValue(int index, float value);
  void ShowValue(int index, float value);
};
