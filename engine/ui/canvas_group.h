#pragma once

#include "engine/core/component.h"

namespace engine {

class SceneObject;

// Alpha, interactability and raycast blocking for a UI subtree. Groups multiply their alphas and
// combine their flags down the hierarchy until a group that ignores its parents.
class CanvasGroup : public Component {
  ENGINE_TYPE(CanvasGroup, Component)

 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The combined values of the enabled groups on `object` and above it.
  static float EffectiveAlpha(const SceneObject& object);
  static bool AllowsInteraction(const SceneObject& object);
  static bool AllowsRaycasts(const SceneObject& object);
};

}  // namespace engine
