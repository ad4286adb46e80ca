#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// The blurred, tinted copy of the room behind dialogs.
class BlurRenderer : public engine::Component {
  ENGINE_TYPE(BlurRenderer, engine::Component)

 public:
  // Published when the component starts.
  static inline engine::Ref<BlurRenderer> instance;

  void Start() override;
  void OnDestroy() override;

  virtual void ShowBlur();
  // Shows the blur and lets it outlast the next hide request.
  virtual void ShowBlurAndDisableNextHideBlur();
  virtual void HideBlur();
};
