#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"
#include "presentation/stepped_fade.h"

// Fades the UI text on its object, and its outline when it has one, by a fixed step per frame.
// Only alphas change.
class FadeInOutText : public SteppedFade {
  ENGINE_TYPE(FadeInOutText, SteppedFade)

 public:
  engine::Ref<engine::Text> objectsText;
  engine::Ref<engine::Outline> outline;  // may be none

  void Start() override { FindTargets(); }

  void FadeInText() { BeginFadeIn(); }
  void FadeOutText() { BeginFadeOut(); }
  void SetTextColor(float value);
  void SetOutLineColor(float value);

 protected:
  bool HasTarget() const override { return bool(objectsText); }
  float ReferenceAlpha() const override { return objectsText ? objectsText->color.a : 0; }
  void SetAlpha(float value) override;
  void AddAlpha(float delta) override;
  void FindTargets() override;
};
