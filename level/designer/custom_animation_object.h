#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/tween/easing.h"

namespace engine {
class SpriteRenderer;
}

// A designer component that animates its own object, entry by entry, started by reaction id: a
// fade of one sprite's opacity, a move, a scale and a rotation, each optional and eased by its own
// curve, all over the entry's length. An entry can chain to another when it ends and can fire
// events at set delays after its start.
class CustomAnimationObject : public engine::Component {
  ENGINE_TYPE(CustomAnimationObject, engine::Component)

 public:
  struct AnimationEventInTime {
    ENGINE_RECORD(AnimationEventInTime)

    float delay = 0;  // seconds after the entry's start
    engine::EventList<> eventToFire;
  };

  // One entry.
  struct AnimationType {
    ENGINE_RECORD(AnimationType)

    enum class FadeType { None = 0, FadeIn = 1, FadeOut = 2 };
    enum class TranslateType { None = 0, TranslateIn = 1, TranslateOut = 2 };
    enum class ScaleType { None = 0, ScaleIn = 1, ScaleOut = 2 };
    enum class RotationType { None = 0, RotateIn = 1, RotateOut = 2 };

    float timeLength = 1;  // seconds
    std::string reactionId;
    FadeType fadeType = FadeType::None;
    engine::Ease typeOfFade = engine::Ease::InCubic;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Vector2 minMaxOpacity{0, 1};  // x the lowest alpha, y the highest
    TranslateType translateType = TranslateType::None;
    engine::Ease typeOfTranslate = engine::Ease::InCubic;
    engine::Vector3 translateOffset;  // world units
    ScaleType scaleType = ScaleType::None;
    engine::Ease typeOfScale = engine::Ease::InCubic;
    engine::Vector3 offsetScale;
    RotationType rotationType = RotationType::None;
    engine::Ease typeOfRotation = engine::Ease::InCubic;
    engine::Vector3 offsetRotation;  // Euler degrees
    // Starts `animations[animationAfterIndex]` when this one ends.
    bool playAnimationAfter = false;
    int animationAfterIndex = 0;
    bool enableEvents = false;
    std::vector<AnimationEventInTime> listOfEventsInTime;
  };

  std::vector<AnimationType> animations;
  bool isAnimating = false;
  bool isFading = false;
  bool isTranslating = false;
  bool isScaling = false;
  bool isRotating = false;
  // The sprite's colour at the entry's start; only its alpha changes while fading.
  engine::Color fadeColor;
  float currentAnimationTime = 0;
  // The running entry.
  AnimationType currentAnimation;
  engine::Vector3 startingTranslatePosition;
  engine::Vector3 startingScaleValue;
  engine::Vector3 startingRotationValue;
  // Activate the object at the next step.
  bool checkEnabled = false;

  // Starts every entry whose `reactionId` equals the id; the last one started runs, the channels
  // the earlier ones switched on staying on.
  virtual void PlayCustomAnimation(std::string reaction);
  void StartAnimation(const AnimationType& anim);
  void Update() override;
  // The curve's value for currentTime / endTime.
  static float CalculateEasing(float currentTime, float endTime, engine::Ease type);
  engine::Routine WaitAndTriggerEvent(float time, engine::EventList<> event);

 private:
  void Step(bool fromStart);
  void ApplyChannels();

  // The entry a start's own step chained to; it starts at the next per-frame step, so entries
  // no longer than a frame chain one per frame instead of without end.
  int pendingChain_ = -1;
};
