/*
 * Begin methods set one flag and a starting alpha; Update then steps the alpha until it reaches
 * the end value, clears the flag and calls the hook.
 */
#include "presentation/stepped_fade.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

void SteppedFade::OnEnable() {
  // The targets are needed before the first frame when the fade starts on enable.
  FindTargets();
  if (FadeInOnEnable) BeginFadeIn();
}

void SteppedFade::BeginFadeIn() {
  fadeOut = false;
  SetAlpha(0);
  fadeIn = true;
  FadeInStarted();
}

void SteppedFade::BeginFadeOut() {
  fadeIn = false;
  SetAlpha(FadeInEnd());
  fadeOut = true;
}

void SteppedFade::Update() {
  if (!HasTarget()) return;
  if (fadeIn) {
    AddAlpha(fadeSpeed);
    if (ReferenceAlpha() >= FadeInEnd()) {
      // Cleared before the hook, so a fade out begun in FadeInEnded takes its first step in this
      // same frame.
      fadeIn = false;
      FadeInEnded();
    }
  }
  if (fadeOut) {
    AddAlpha(-fadeSpeed);
    if (ReferenceAlpha() <= 0) {
      if (DisableAfterFadeOut) gameObject().SetActive(false);
      fadeOut = false;
      FadeOutEnded();
    }
  }
}

ENGINE_REGISTER_TYPE(SteppedFade) {
  t.Field("fadeIn", &SteppedFade::fadeIn);
  t.Field("fadeOut", &SteppedFade::fadeOut);
  t.Field("fadeSpeed", &SteppedFade::fadeSpeed);
  t.Field("FadeInOnEnable", &SteppedFade::FadeInOnEnable);
  t.Field("DisableAfterFadeOut", &SteppedFade::DisableAfterFadeOut);
}
