#pragma once

#include <string_view>

namespace engine {

// The named easing curves. Content names them ("InOutSine"); the numbers are not authored.
enum class Ease {
  Linear,
  Spring,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InElastic,
  OutElastic,
  InOutElastic,
};

namespace easing {

// The curve's value at normalized time t (0 at t = 0, 1 at t = 1). Back, elastic and spring
// overshoot; t outside 0..1 is clamped.
float Evaluate(Ease ease, float t);
// from + (to - from) * Evaluate(ease, t), unclamped in value.
float Interpolate(Ease ease, float from, float to, float t);

}  // namespace easing
}  // namespace engine
