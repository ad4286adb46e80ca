#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace engine {
class RectTransform;
}

// The loading screen on narrow (tablet) screens: the splash shown and the logo placed lower.
class LoadPaneliPadFix : public engine::Component {
  ENGINE_TYPE(LoadPaneliPadFix, engine::Component)

 public:
  engine::Ref<engine::SceneObject> iPadSplash;
  engine::Ref<engine::RectTransform> iPadLogo;

  void OnEnable() override;
};
