/*
 * Runs alpha from 0 to 1 or back over fadeSpeed seconds, calling SetAlpha after each change.
 * FadeIn and FadeOut start their routines by name, and both routines share Fade; each run counts
 * its own time but writes the same alpha.
 */
#include "level/zones/custom_zoom_zone_fade.h"

#include "engine/core/math.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"

void CustomZoomZoneFade::FadeIn() { StartRoutine("FadeInCor"); }
void CustomZoomZoneFade::FadeOut() { StartRoutine("FadeOutCor"); }

engine::Routine CustomZoomZoneFade::FadeInCor() { return Fade(true); }
engine::Routine CustomZoomZoneFade::FadeOutCor() { return Fade(false); }

engine::Routine CustomZoomZoneFade::Fade(bool in) {
  float t = 0;
  while (t <= fadeSpeed) {
    // At 0.05 of 0.2 seconds f is 0.25, so alpha is 0.25 fading in and 0.75 fading out. A
    // fadeSpeed of 0 gives the end value at once without a division by zero.
    const float f = fadeSpeed > 0 ? engine::mathf::Clamp01(t / fadeSpeed) : 1;
    alpha = in ? f : 1 - f;
    SetAlpha();
    t += engine::Time::deltaTime();
    co_await engine::WaitForFrame();
  }
  // The last pass may stop short of the end, so the exact value is set here.
  alpha = in ? 1 : 0;
  SetAlpha();
}

ENGINE_REGISTER_TYPE(CustomZoomZoneFade) {
  t.Field("alpha", &CustomZoomZoneFade::alpha);
  t.Field("fadeSpeed", &CustomZoomZoneFade::fadeSpeed);
  t.Method("SetAlpha", &CustomZoomZoneFade::SetAlpha);
  t.Method("FadeIn", &CustomZoomZoneFade::FadeIn);
  t.Method("FadeOut", &CustomZoomZoneFade::FadeOut);
  t.Method("FadeInCor", &CustomZoomZoneFade::FadeInCor);
  t.Method("FadeOutCor", &CustomZoomZoneFade::FadeOutCor);
}
