#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

// A timed fade value for designer use (bound, for example, to a zone marker's open and close
// events). SetAlpha applies the value; it applies nothing in this class.
class CustomZoomZoneFade : public engine::Component {
  ENGINE_TYPE(CustomZoomZoneFade, engine::Component)

 public:
  // The current fade value, 0..1.
  float alpha = 0;
  // Seconds of a fade.
  float fadeSpeed = 0.2f;

  virtual void SetAlpha() {}
  // Start a fade; fades already running go on.
  void FadeIn();
  void FadeOut();

  engine::Routine FadeInCor();
  engine::Routine FadeOutCor();

 private:
  engine::Routine Fade(bool in);
};
