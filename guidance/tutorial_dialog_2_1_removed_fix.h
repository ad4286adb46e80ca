#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

// On a bubble left out of its tutorial: when shown, it shows the bubble to skip
// to instead.
class TutorialDialog_2_1_RemovedFix : public engine::Component {
  ENGINE_TYPE(TutorialDialog_2_1_RemovedFix, engine::Component)

 public:
  engine::Ref<engine::SceneObject> game_object_to_skip_to;

  void OnEnable() override;
};
