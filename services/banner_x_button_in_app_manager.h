#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace engine {
class RectTransform;
}

// Places the close button on a banner and takes it away when the banner closes.
class BannerXButtonInAppManager : public engine::Component {
  ENGINE_TYPE(BannerXButtonInAppManager, engine::Component)

 public:
  static inline engine::Ref<BannerXButtonInAppManager> instance;

  engine::Ref<engine::SceneObject> BannerXButton;
  // The canvas that holds the button.
  engine::Ref<engine::RectTransform> canvasRect;

  BannerXButtonInAppManager();
  void OnDestroy() override;

  // Places and shows the button for a banner `width` x `height` pixels at the top of the safe
  // area (`position` is not read).
  void ActivateBannerXButton(int position, float width, float height);
  void DeactivateBannerXButton();
};
