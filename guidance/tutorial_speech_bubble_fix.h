#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/registry.h"

// On each shape variant of a speech bubble: only the variant that suits the screen's aspect
// ratio stays shown.
class TutorialSpeechBubbleFix : public engine::Component {
  ENGINE_TYPE(TutorialSpeechBubbleFix, engine::Component)

 public:
  enum class speechBubbleAspectRType : int32_t { Wide = 0, Middle = 1, Square = 2 };

  // Width over height: Wide from 2.0, Middle from 1.49, Square below.
  static speechBubbleAspectRType AspectFor(float ratio);

  speechBubbleAspectRType AspectType = speechBubbleAspectRType::Wide;

  void OnEnable() override;
};
