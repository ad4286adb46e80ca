/*
 * Starts a named animation on track 0 and fades the skeleton through its alpha.
 * PlayCustomSpineAnimation clears what was playing, stores the settings and calls StartFromFrame,
 * which reads the stored animationName and loop. The fades run as routines over several frames and
 * share the skeleton's alpha with StartFromFrame, which resets it to 1, so a fade in has to start
 * after that call.
 */
#include "presentation/custom_skeleton_animation.h"

#include <algorithm>

#include "engine/core/registration.h"

void CustomSkeletonAnimation::PlayCustomSpineAnimation(bool fadeIn, float fadeSpeed, float fadeOutAfter,
                                                       float startFromFrame, bool disableAfterFadeOut, bool loopValue,
                                                       bool playOnAwakeValue, std::string animation,
                                                       std::string skinName, engine::SpriteMaskInteraction mask,
                                                       float timeScaleValue) {
  // Clearing the tracks does not undo their last pose, so the setup pose is restored too; an
  // unknown animation name then leaves the skeleton in it.
  if (valid()) {
    state().ClearTracks();
    skeleton().SetToSetupPose();
  }
  gameObject().SetActive(true);
  timeScale = timeScaleValue;
  maskInteraction = mask;
  animationName = std::move(animation);
  initialSkinName = std::move(skinName);  // taken into use at the next initialisation
  loop = loopValue;
  playOnAwake = playOnAwakeValue;
  StartFromFrame(startFromFrame);
  if (fadeIn) StartRoutine(FadeIn(fadeSpeed));
  // A delay of 0 or less means no fade out, not an immediate one.
  if (fadeOutAfter > 0) StartRoutine(FadeOut(fadeOutAfter, fadeSpeed, disableAfterFadeOut));
  // The new pose at once, without waiting for the next update.
  if (valid()) state().Apply(skeleton());
}

void CustomSkeletonAnimation::StartFromFrame(float frame) {
  if (!valid()) return;
  // Set before the name check, so a faded skeleton shows again even when the animation is unknown.
  skeleton().color.a = 1;
  if (animationName.empty() || !FindAnimation(animationName)) return;
  // Frame 45 gives 45 / 30 = 1.5 s.
  if (auto entry = state().SetAnimation(0, animationName, loop)) entry->trackTime = frame / 30;
}

engine::Routine CustomSkeletonAnimation::FadeIn(float fadeSpeed) {
  if (!valid()) co_return;
  skeleton().color.a = 0;
  // Needs a fadeSpeed above 0 to end. The first step comes before the first wait, and the clamp
  // stops the last one at 1: a speed of 0.4 gives 0.4, 0.8, 1.
  while (skeleton().color.a < 1) {
    skeleton().color.a = std::clamp(skeleton().color.a + fadeSpeed, 0.0f, 1.0f);
    co_await engine::WaitForFrame();
  }
  skeleton().color.a = 1;
}

engine::Routine CustomSkeletonAnimation::FadeOut(float fadeAfter, float fadeSpeed, bool disableAfterFadeOut) {
  co_await engine::WaitForSeconds(fadeAfter);
  // Checked after the wait, because the skeleton can stop being valid meanwhile.
  if (!valid()) co_return;
  while (skeleton().color.a > 0) {
    skeleton().color.a = std::clamp(skeleton().color.a - fadeSpeed, 0.0f, 1.0f);
    co_await engine::WaitForFrame();
  }
  skeleton().color.a = 0;
  gameObject().SetActive(!disableAfterFadeOut);
}

float CustomSkeletonAnimation::AnimationLenght(std::string animation) const {
  const engine::SkeletonAnimationData* data = FindAnimation(animation);
  return data ? data->duration : 0;
}

float CustomSkeletonAnimation::CurrentAnimationLenght() const { return AnimationLenght(animationName); }

ENGINE_REGISTER_TYPE(CustomSkeletonAnimation) {
  t.Field("playOnAwake", &CustomSkeletonAnimation::playOnAwake);
  t.Method("PlayCustomSpineAnimation", &CustomSkeletonAnimation::PlayCustomSpineAnimation);
  t.Method("StartFromFrame", &CustomSkeletonAnimation::StartFromFrame);
  t.Method("FadeIn", &CustomSkeletonAnimation::FadeIn);
  t.Method("FadeOut", &CustomSkeletonAnimation::FadeOut);
  t.Method("AnimationLenght", &CustomSkeletonAnimation::AnimationLenght);
  t.Method("CurrentAnimationLenght", &CustomSkeletonAnimation::CurrentAnimationLenght);
}
