#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "presentation/stepped_fade.h"

// Fades a group of UI images together by a fixed step per frame; the first image's alpha ends
// the fade, and every image lands exactly on the end value.
class FadeInOutImage : public SteppedFade {
  ENGINE_TYPE(FadeInOutImage, SteppedFade)

 public:
  bool fadeOnlySelected = false;  // keep the authored list instead of collecting
  std::vector<engine::Ref<engine::Image>> images;
  bool AnimatorFade = false;  // an animation drives `alpha` and every image takes it each frame
  float alpha = 0;
  float fadeInMax = 1;  // where a fade in stops

  void OnEnable() override;
  void Start() override;
  void Update() override;

  void FadeInImage() { BeginFadeIn(); }
  void FadeOutImage() { BeginFadeOut(); }
  void SetImageAlpha(float value);
  // Every active UI image under the first child (that child included).
  void GetComponentsOnObject();

 protected:
  bool HasTarget() const override;
  float ReferenceAlpha() const override;
  void SetAlpha(float value) override { SetImageAlpha(value); }
  void AddAlpha(float delta) override;
  float FadeInEnd() const override { return fadeInMax; }
  void FadeInEnded() override { SetImageAlpha(fadeInMax); }
  void FadeOutEnded() override { SetImageAlpha(0); }
  void FindTargets() override;

 private:
  engine::Image* FirstImage() const;
};
