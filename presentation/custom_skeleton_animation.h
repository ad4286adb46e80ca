#pragma once

#include <string>

#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/render/renderer.h"
#include "engine/render/skeleton_animation.h"

// The skeletal-animation component with the game's own operations: play a named animation from
// a start frame with time scale, loop, mask mode and alpha fades in one call, and ask for an
// animation's length.
class CustomSkeletonAnimation : public engine::SkeletonAnimation {
  ENGINE_TYPE(CustomSkeletonAnimation, engine::SkeletonAnimation)

 public:
  // The starting animation is set at initialisation only when this is set.
  bool playOnAwake = false;

  bool StartsAnimationOnInitialize() const override { return playOnAwake; }

  void PlayCustomSpineAnimation(bool fadeIn, float fadeSpeed, float fadeOutAfter, float startFromFrame,
                                bool disableAfterFadeOut, bool loopValue, bool playOnAwakeValue,
                                std::string animation, std::string skinName, engine::SpriteMaskInteraction mask,
                                float timeScaleValue);
  // Sets the starting animation on track 0 from a frame (30 frames per second).
  void StartFromFrame(float frame);
  // Alpha fades counted in frames: `fadeSpeed` is the alpha gained or lost per frame.
  engine::Routine FadeIn(float fadeSpeed);
  engine::Routine FadeOut(float fadeAfter, float fadeSpeed, bool disableAfterFadeOut);
  // Duration in seconds of the named animation (not divided by the time scale); 0 when the
  // skeleton has no animation of that name.
  float AnimationLenght(std::string animation) const;
  float CurrentAnimationLenght() const;
};
