#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

// Fades the UI image on its object towards `maxAlpha` and back along one timeline: `lerpValue`
// is shared by both directions, so a fade that interrupts the other starts from the alpha reached.
class ImageFade : public engine::Component {
  ENGINE_TYPE(ImageFade, engine::Component)

 public:
  float secondsToFade = 0;  // length of a full fade
  float maxAlpha = 0;       // alpha of the faded-in image, 0..255
  engine::RoutineHandle tempCoroutine;
  engine::Color tempColor;  // the last colour written
  engine::Ref<engine::Image> img;
  float lerpValue = 0;  // position on the timeline, seconds

  void Awake() override;

  // Each stops the fade started last, then starts its own.
  void FadeIn();
  void FadeOut();
  void StopFadeCorotuine();
  // Alpha at once; the timeline stays where it is.
  void SetImageAlpha(float value);
  float GetMaxAlpha() const { return maxAlpha / 255; }

  engine::Routine FadeInRoutine();
  engine::Routine FadeOutRoutine();

 private:
  // The alpha at a timeline position, capped at the faded-in alpha.
  float AlphaAt(float position) const;
};
