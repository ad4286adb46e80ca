/*
 * Plays list entries that fade, move, scale and rotate an object over a set time.
 * PlayCustomAnimation picks entries by reaction id, and StartAnimation copies the entry, records
 * the starting pose and performs the first step itself; Update performs the later ones. Step
 * applies the pose, advances the clock and, at the end, may chain to another entry. One set of
 * running state is shared, so a newly started entry takes the place of the one before it.
 */
#include "level/designer/custom_animation_object.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"

using Anim = CustomAnimationObject::AnimationType;

ENGINE_REGISTER_ENUM(Anim::FadeType, {"None", Anim::FadeType::None}, {"FadeIn", Anim::FadeType::FadeIn},
                     {"FadeOut", Anim::FadeType::FadeOut})
ENGINE_REGISTER_ENUM(Anim::TranslateType, {"None", Anim::TranslateType::None},
                     {"TranslateIn", Anim::TranslateType::TranslateIn}, {"TranslateOut", Anim::TranslateType::TranslateOut})
ENGINE_REGISTER_ENUM(Anim::ScaleType, {"None", Anim::ScaleType::None}, {"ScaleIn", Anim::ScaleType::ScaleIn},
                     {"ScaleOut", Anim::ScaleType::ScaleOut})
ENGINE_REGISTER_ENUM(Anim::RotationType, {"None", Anim::RotationType::None}, {"RotateIn", Anim::RotationType::RotateIn},
                     {"RotateOut", Anim::RotationType::RotateOut})

namespace {

// From the offset end to the start for the In kind, from the start to the offset end otherwise.
engine::Vector3 Channel(engine::Vector3 start, engine::Vector3 offset, bool in, float e) {
  // With start 10 and offset 5, the In kind runs from 15 to 10 and the other from 10 to 15.
  return in ? engine::Vector3::Lerp(start + offset, start, e) : engine::Vector3::Lerp(start, start + offset, e);
}

}  // namespace

float CustomAnimationObject::CalculateEasing(float currentTime, float endTime, engine::Ease type) {
  // A length of zero or less counts as finished, which avoids the division and yields the curve's
  // value at its end.
  return engine::easing::Evaluate(type, endTime > 0 ? currentTime / endTime : 1);
}

// Several entries may share an id. Each is started in turn and replaces the current animation, so
// the last match is the one that plays on, while timed events of the earlier ones still come.
void CustomAnimationObject::PlayCustomAnimation(std::string reaction) {
  if (animations.empty()) {
    engine::Debug::Log("invalid animation");
    return;
  }
  // By index: starting an entry may change the list.
  for (size_t i = 0; i < animations.size(); ++i)
    if (animations[i].reactionId == reaction) StartAnimation(AnimationType(animations[i]));
}

// Callers pass a temporary copy of the entry: the parameter is read again after Step, which may
// activate the object, and a reference into the list could dangle if the list changed meanwhile.
void CustomAnimationObject::StartAnimation(const AnimationType& anim) {
  // Drops a chain still waiting from the previous entry; otherwise the next Update would replace
  // the animation started here.
  pendingChain_ = -1;
  currentAnimation = anim;
  // Keeps the sprite's present red, green and blue; the fade changes only alpha and writes the
  // whole colour back.
  if (const engine::SpriteRenderer* sprite = anim.spriteRenderer.get()) fadeColor = sprite->color;
  currentAnimationTime = 0;
  if (anim.fadeType != AnimationType::FadeType::None) isFading = true;
  if (anim.translateType != AnimationType::TranslateType::None) {
    isTranslating = true;
    // Offsets are relative to where the object is now, so the start has to be taken before the
    // first step moves it.
    startingTranslatePosition = transform().position();
  }
  if (anim.scaleType != AnimationType::ScaleType::None) {
    isScaling = true;
    startingScaleValue = transform().localScale();
  }
  if (anim.rotationType != AnimationType::RotationType::None) {
    isRotating = true;
    startingRotationValue = transform().localEulerAngles();
  }
  if (isFading && !anim.spriteRenderer)
    engine::Debug::LogError("CustomAnimationObject on " + gameObject().name() + ": the entry \"" + anim.reactionId +
                            "\" names no sprite renderer; its fade is skipped");
  isAnimating = true;
  checkEnabled = true;
  // Shows the first pose within the call instead of a frame later, and already counts this frame's
  // time.
  Step(true);
  if (!anim.enableEvents) return;
  // Each event waits in its own routine, with its delay counted from the start of the entry.
  // Starting another entry does not cancel it.
  for (const AnimationEventInTime& e : anim.listOfEventsInTime) StartRoutine(WaitAndTriggerEvent(e.delay, e.eventToFire));
}

void CustomAnimationObject::Update() {
  if (pendingChain_ >= 0) {
    // Its start performs this frame's step.
    const size_t next = size_t(std::exchange(pendingChain_, -1));
    // The list may have become shorter since the index was stored; in that case the chain is
    // dropped and the ordinary step follows.
    if (next < animations.size()) {
      StartAnimation(AnimationType(animations[next]));
      return;
    }
  }
  Step(false);
}

void CustomAnimationObject::ApplyChannels() {
  const AnimationType& a = currentAnimation;
  const float t = currentAnimationTime;
  // The interpolations below limit the curve's value to 0..1: no overshoot is shown.
  auto eased = [&](engine::Ease ease) { return CalculateEasing(t, a.timeLength, ease); };
  if (isFading) {
    if (engine::SpriteRenderer* sprite = a.spriteRenderer.get()) {
      const bool in = a.fadeType == AnimationType::FadeType::FadeIn;
      const float e = eased(a.typeOfFade);
      // With minMaxOpacity (0.2, 1), FadeIn goes from 0.2 to 1 and FadeOut from 1 to 0.2; halfway
      // along the curve both give 0.6.
      const float alpha = in ? engine::mathf::Lerp(a.minMaxOpacity.x, a.minMaxOpacity.y, e)
                             : engine::mathf::Lerp(a.minMaxOpacity.y, a.minMaxOpacity.x, e);
      fadeColor.a = alpha;
      sprite->color = fadeColor;
    }
  }
  if (isTranslating)
    transform().SetPosition(Channel(startingTranslatePosition, a.translateOffset,
                                    a.translateType == AnimationType::TranslateType::TranslateIn, eased(a.typeOfTranslate)));
  if (isScaling)
    transform().SetLocalScale(
        Channel(startingScaleValue, a.offsetScale, a.scaleType == AnimationType::ScaleType::ScaleIn, eased(a.typeOfScale)));
  if (isRotating)  // component by component, no shortest-path wrapping
    transform().SetLocalEulerAngles(Channel(startingRotationValue, a.offsetRotation,
                                            a.rotationType == AnimationType::RotationType::RotateIn,
                                            eased(a.typeOfRotation)));
}

// fromStart marks the call made by StartAnimation. It keeps that call from looking at the debug
// key, which would otherwise start the first entry again and again in the frame the key is
// released.
void CustomAnimationObject::Step(bool fromStart) {
#ifndef NDEBUG
  // A test key of debug builds: A starts the first entry.
  if (!fromStart && engine::Input::GetKeyUp(engine::KeyCode::A) && !animations.empty())
    StartAnimation(AnimationType(animations.front()));
#else
  (void)fromStart;
#endif
  if (!isAnimating) return;
  // Comes before the clock advances, so the first step shows the pose at time 0.
  ApplyChannels();
  // Done once for each start, and only after the first pose is set, so an object that was inactive
  // does not appear in its old pose.
  if (checkEnabled) {
    checkEnabled = false;
    gameObject().SetActive(true);
  }
  currentAnimationTime += engine::Time::deltaTime();
  if (currentAnimationTime < currentAnimation.timeLength) return;
  // Cleared before any chaining, because StartAnimation only switches on the channels its entry
  // uses and would leave the others running.
  isAnimating = isFading = isTranslating = isScaling = isRotating = false;
  if (!currentAnimation.playAnimationAfter) return;
  const int next = currentAnimation.animationAfterIndex;
  // The index comes from the entry's data and may point outside the list; the chain then ends with
  // an error and the object keeps its last pose.
  if (next < 0 || size_t(next) >= animations.size()) {
    engine::Debug::LogError("CustomAnimationObject on " + gameObject().name() + ": the entry \"" +
                            currentAnimation.reactionId + "\" chains to entry " + std::to_string(next) + " of " +
                            std::to_string(animations.size()) + "; the chain stops");
    return;
  }
  // A chain reached inside StartAnimation waits for the next Update. Without this, an entry of
  // zero length that chains to itself would recurse without end.
  if (fromStart) {
    pendingChain_ = next;
    return;
  }
  // Reached from Update, so the next entry starts in the same frame and no frame is lost between
  // the two.
  StartAnimation(AnimationType(animations[size_t(next)]));
}

// Holds its own copy of the event, since the entry it came from may be replaced during the wait.
engine::Routine CustomAnimationObject::WaitAndTriggerEvent(float time, engine::EventList<> event) {
  co_await engine::WaitForSeconds(time);
  event.Invoke();
}

ENGINE_REGISTER_TYPE(CustomAnimationObject::AnimationEventInTime) {
  t.Field("delay", &AnimationEventInTime::delay);
  t.Field("eventToFire", &AnimationEventInTime::eventToFire);
}

// Each channel has a pair of fields: fadeType chooses the direction, with None leaving the channel
// out, and typeOfFade the easing curve. The other three follow the same pattern.
ENGINE_REGISTER_TYPE(CustomAnimationObject::AnimationType) {
  t.Field("timeLength", &AnimationType::timeLength);
  t.Field("reactionId", &AnimationType::reactionId);
  t.Field("fadeType", &AnimationType::fadeType);
  t.Field("typeOfFade", &AnimationType::typeOfFade);
  t.Field("spriteRenderer", &AnimationType::spriteRenderer);
  t.Field("minMaxOpacity", &AnimationType::minMaxOpacity);
  t.Field("translateType", &AnimationType::translateType);
  t.Field("typeOfTranslate", &AnimationType::typeOfTranslate);
  t.Field("translateOffset", &AnimationType::translateOffset);
  t.Field("scaleType", &AnimationType::scaleType);
  t.Field("typeOfScale", &AnimationType::typeOfScale);
  t.Field("offsetScale", &AnimationType::offsetScale);
  t.Field("rotationType", &AnimationType::rotationType);
  t.Field("typeOfRotation", &AnimationType::typeOfRotation);
  t.Field("offsetRotation", &AnimationType::offsetRotation);
  t.Field("playAnimationAfter", &AnimationType::playAnimationAfter);
  t.Field("animationAfterIndex", &AnimationType::animationAfterIndex);
  t.Field("enableEvents", &AnimationType::enableEvents);
  t.Field("listOfEventsInTime", &AnimationType::listOfEventsInTime);
}

// The running state is registered beside the entries, but currentAnimation and pendingChain_ are
// not among the fields.
ENGINE_REGISTER_TYPE(CustomAnimationObject) {
  t.Field("animations", &CustomAnimationObject::animations);
  t.Field("isAnimating", &CustomAnimationObject::isAnimating);
  t.Field("isFading", &CustomAnimationObject::isFading);
  t.Field("isTranslating", &CustomAnimationObject::isTranslating);
  t.Field("isScaling", &CustomAnimationObject::isScaling);
  t.Field("isRotating", &CustomAnimationObject::isRotating);
  t.Field("fadeColor", &CustomAnimationObject::fadeColor);
  t.Field("currentAnimationTime", &CustomAnimationObject::currentAnimationTime);
  t.Field("startingTranslatePosition", &CustomAnimationObject::startingTranslatePosition);
  t.Field("startingScaleValue", &CustomAnimationObject::startingScaleValue);
  t.Field("startingRotationValue", &CustomAnimationObject::startingRotationValue);
  t.Field("checkEnabled", &CustomAnimationObject::checkEnabled);
  t.Method("PlayCustomAnimation", &CustomAnimationObject::PlayCustomAnimation);
}
