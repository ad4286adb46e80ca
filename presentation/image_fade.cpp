/*
 * Moves an image's alpha along a timeline measured in seconds, one step per frame. The public
 * calls stop the running routine and start the one for their direction; both routines turn the
 * shared position into an alpha and write it through one setter. Stopping leaves the position
 * alone, which is what lets the next fade carry on from there.
 */
#include "presentation/image_fade.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

void ImageFade::Awake() {
  img = GetComponent<engine::Image>();
  if (!img) engine::Debug::LogWarning("ImageFade on " + gameObject().name() + " has no image to fade");
}

// The old routine has to stop first, or two of them would move the same `lerpValue` against each
// other. The new one runs up to its first wait inside this call, so the alpha is written at once.
void ImageFade::FadeIn() {
  StopFadeCorotuine();
  tempCoroutine = StartRoutine(FadeInRoutine());
}

void ImageFade::FadeOut() {
  StopFadeCorotuine();
  tempCoroutine = StartRoutine(FadeOutRoutine());
}

void ImageFade::StopFadeCorotuine() {
  if (tempCoroutine) StopRoutine(tempCoroutine);
  tempCoroutine = {};
}

void ImageFade::SetImageAlpha(float value) {
  engine::Image* image = img.get();
  if (!image) return;
  image->color.a = value;
  tempColor = image->color;
}

// With a maximum of 0.5 and a fade of 0.5 s, position 0.25 gives 0.25. The cap matters because a
// finished fade-in leaves the position slightly past `secondsToFade`. Callers rule out a length of
// 0 first.
float ImageFade::AlphaAt(float position) const {
  return std::min(GetMaxAlpha(), GetMaxAlpha() * position / secondsToFade);
}

engine::Routine ImageFade::FadeInRoutine() {
  // A fade of no length has nothing to divide by: it lands at once.
  if (secondsToFade <= 0) {
    lerpValue = 0;
    SetImageAlpha(GetMaxAlpha());
    co_return;
  }
  while (lerpValue <= secondsToFade) {
    SetImageAlpha(AlphaAt(lerpValue));
    lerpValue += engine::Time::deltaTime();
    co_await engine::WaitForFrame();
  }
  // The last step in the loop can fall short of the end by part of a frame, so the exact maximum
  // is written here.
  SetImageAlpha(GetMaxAlpha());
}

engine::Routine ImageFade::FadeOutRoutine() {
  if (secondsToFade <= 0) {
    lerpValue = 0;
    SetImageAlpha(0);
    co_return;
  }
  // The timeline decides, not the image's alpha: at position 0 the loop is skipped and the image
  // goes straight to 0.
  while (lerpValue > 0) {
    SetImageAlpha(AlphaAt(lerpValue));
    lerpValue -= engine::Time::deltaTime();
    co_await engine::WaitForFrame();
  }
  SetImageAlpha(0);
}

// Callers look methods up by these strings, so they must keep their spelling even if a C++ member
// is renamed.
ENGINE_REGISTER_TYPE(ImageFade) {
  t.Field("secondsToFade", &ImageFade::secondsToFade);
  t.Field("maxAlpha", &ImageFade::maxAlpha);
  t.Field("tempColor", &ImageFade::tempColor);
  t.Field("img", &ImageFade::img);
  t.Field("lerpValue", &ImageFade::lerpValue);
  t.Method("FadeIn", &ImageFade::FadeIn);
  t.Method("FadeOut", &ImageFade::FadeOut);
  t.Method("StopFadeCorotuine", &ImageFade::StopFadeCorotuine);
  t.Method("SetImageAlpha", &ImageFade::SetImageAlpha);
  t.Method("GetMaxAlpha", &ImageFade::GetMaxAlpha);
}
