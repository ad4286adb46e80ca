#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

// A placeholder button of the gameplay screen that gives way to the real skip-minigame button
// while the player has skips.
class SkipMiniGameFix : public engine::Component {
  ENGINE_TYPE(SkipMiniGameFix, engine::Component)

 public:
  engine::Ref<engine::SceneObject> SkipMiniGameBtn;

  // With a skip balance above 0: the real button shows and this object hides.
  void OnEnable() override;
};
