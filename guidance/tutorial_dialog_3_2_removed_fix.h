#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

// On a bubble left out of its tutorial: when shown, it ends the tutorial's
// bubbles on the dialog of `game_object_to_end_events_to`.
class TutorialDialog_3_2_RemovedFix : public engine::Component {
  ENGINE_TYPE(TutorialDialog_3_2_RemovedFix, engine::Component)

 public:
  engine::Ref<engine::SceneObject> game_object_to_end_events_to;

  void OnEnable() override;
};
