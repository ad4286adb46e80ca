/*
 * As it is enabled, each variant classes the screen's width over height and switches its object
 * off if the class is not its own.
 */
#include "guidance/tutorial_speech_bubble_fix.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/render/screen.h"

using Aspect = TutorialSpeechBubbleFix::speechBubbleAspectRType;

// For example 16:9 is about 1.78 and gives Middle, while 4:3 is about 1.33 and gives Square.
Aspect TutorialSpeechBubbleFix::AspectFor(float ratio) {
  constexpr float kWide = 2.0f;
  constexpr float kMiddle = 1.49f;
  if (ratio >= kWide) return Aspect::Wide;
  return ratio >= kMiddle ? Aspect::Middle : Aspect::Square;
}

void TutorialSpeechBubbleFix::OnEnable() {
  // Without the casts, 1920 over 1080 would divide as integers to 1.
  const float ratio = float(engine::Screen::width()) / float(engine::Screen::height());
  if (AspectFor(ratio) != AspectType) gameObject().SetActive(false);
}

ENGINE_REGISTER_ENUM(Aspect, {"Wide", Aspect::Wide}, {"Middle", Aspect::Middle}, {"Square", Aspect::Square})

ENGINE_REGISTER_TYPE(TutorialSpeechBubbleFix) { t.Field("AspectType", &TutorialSpeechBubbleFix::AspectType); }
