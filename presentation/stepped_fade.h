#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Base of the fades that step a fixed alpha per frame (not per second): with the default 0.03 a
// full fade takes 34 frames. The two flags are the whole state.
class SteppedFade : public engine::Component {
  ENGINE_TYPE(SteppedFade, engine::Component)

 public:
  bool fadeIn = false;
  bool fadeOut = false;
  float fadeSpeed = 0.03f;  // alpha change per frame
  bool FadeInOnEnable = false;
  bool DisableAfterFadeOut = false;  // deactivate the object when a fade out ends

  void OnEnable() override;
  void Update() override;

 protected:
  // Alpha 0, then fading in.
  void BeginFadeIn();
  // The fade-in end value, then fading out.
  void BeginFadeOut();

  // Whether there is something to fade (a frame without it changes nothing).
  virtual bool HasTarget() const = 0;
  // The alpha whose crossing ends a fade.
  virtual float ReferenceAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
  virtual void AddAlpha(float delta) = 0;
  virtual float FadeInEnd() const { return 1; }
  virtual void FadeInStarted() {}
  virtual void FadeInEnded() {}
  // Runs after the deactivation of DisableAfterFadeOut.
  virtual void FadeOutEnded() {}
  virtual void FindTargets() {}
};
