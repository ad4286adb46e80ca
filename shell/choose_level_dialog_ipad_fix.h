#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace engine {
class RectTransform;
}

// The level-select screen on tablets: the other pair of page arrows and a taller level grid.
class ChooseLevelDialogiPadFix : public engine::Component {
  ENGINE_TYPE(ChooseLevelDialogiPadFix, engine::Component)

 public:
  engine::Ref<engine::SceneObject> RightArrowDefault;
  engine::Ref<engine::SceneObject> LeftArrowDefault;
  engine::Ref<engine::SceneObject> RightArrowiPad;
  engine::Ref<engine::SceneObject> LeftArrowiPad;
  engine::Ref<engine::RectTransform> ScrollView;

  void Start() override;
};
