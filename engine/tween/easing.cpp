/*
 * Maps progress from 0 to 1 onto eased progress for each named curve and blends values with it.
 * Evaluate settles the ends and out-of-range input, then passes only values strictly between 0 and
 * 1 to Compute, whose formulas count on that range. Interpolate scales the result between two
 * numbers. Many of the out and in-out curves are mirrored or halved forms of the matching in
 * curve.
 */
#include "engine/tween/easing.h"

#include <cmath>

#include "engine/core/registry.h"

namespace engine {

ENGINE_REGISTER_ENUM(Ease, {"Linear", Ease::Linear}, {"Spring", Ease::Spring}, {"InQuad", Ease::InQuad},
                     {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},
                     {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},
                     {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart}, {"InQuint", Ease::InQuint},
                     {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint}, {"InSine", Ease::InSine},
                     {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine}, {"InExpo", Ease::InExpo},
                     {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo}, {"InCirc", Ease::InCirc},
                     {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc}, {"InBack", Ease::InBack},
                     {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack}, {"InBounce", Ease::InBounce},
                     {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce},
                     {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic},
                     {"InOutElastic", Ease::InOutElastic})

namespace easing {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;           // overshoot of the back curves
constexpr double kBackInOut = kBack * 1.525;
constexpr double kElastic = 2 * kPi / 3;    // period 0.3
constexpr double kElasticInOut = 2 * kPi / 4.5;

double Pow(double x, int n) {
  double r = 1;
  for (int i = 0; i < n; ++i) r *= x;
  return r;
}

double In(double t, int n) { return Pow(t, n); }
// The in curve turned half round: Out(t) equals 1 - In(1 - t).
double Out(double t, int n) { return 1 - Pow(1 - t, n); }
double InOut(double t, int n) { return t < 0.5 ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2; }

double OutBounce(double t) {
  // n is d squared, so the first parabola reaches 1 exactly at t = 1 / d. Each later one is
  // centred between its limits and lifted so that it starts and ends at 1; t = 0.5 falls in the
  // second and gives about 0.7656.
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

double Compute(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear: return t;
    // A sine that speeds up with t and fades as 1 - t shrinks. The power 2.2 is not whole, so t
    // above 1 would give NaN.
    case Ease::Spring: return (std::sin(t * kPi * (0.2 + 2.5 * t * t * t)) * std::pow(1 - t, 2.2) + t) * (1 + 1.2 * (1 - t));
    case Ease::InQuad: return In(t, 2);
    case Ease::OutQuad: return Out(t, 2);
    case Ease::InOutQuad: return InOut(t, 2);
    case Ease::InCubic: return In(t, 3);
    case Ease::OutCubic: return Out(t, 3);
    case Ease::InOutCubic: return InOut(t, 3);
    case Ease::InQuart: return In(t, 4);
    case Ease::OutQuart: return Out(t, 4);
    case Ease::InOutQuart: return InOut(t, 4);
    case Ease::InQuint: return In(t, 5);
    case Ease::OutQuint: return Out(t, 5);
    case Ease::InOutQuint: return InOut(t, 5);
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    // The power alone would start at 2^-10, about 0.001, so 0 is returned for the exact start.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - Pow(-2 * t + 2, 2)) + 1) / 2;
    // The result dips below 0 before rising: at t = 0.5 it is about -0.088. OutBack mirrors this
    // and passes above 1.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1 + (kBack + 1) * Pow(t - 1, 3) + kBack * Pow(t - 1, 2);
    case Ease::InOutBack:
      return t < 0.5 ? (Pow(2 * t, 2) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                     : (Pow(2 * t - 2, 2) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half runs a whole bounce at double speed and half height, the first reversed, and they
    // meet at 0.5.
    case Ease::InOutBounce: return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::InElastic:
      if (t == 0 || t == 1) return t;
      // At t = 1 the sine's angle is -0.75 * kElastic, a quarter turn back, so the curve swings
      // with growing size and arrives at 1.
      return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * kElastic);
    case Ease::OutElastic:
      if (t == 0 || t == 1) return t;
      return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * kElastic) + 1;
    case Ease::InOutElastic:
      if (t == 0 || t == 1) return t;
      // At t = 0.5 the angle is again a quarter turn back, so both branches give 0.5 there.
      return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * kElasticInOut)) / 2
                     : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * kElasticInOut)) / 2 + 1;
  }
  // Reached only by a value that is none of the enumerators, which is then treated as linear.
  return t;
}

}  // namespace

// The input is limited but the result is not: back, elastic and spring curves can leave 0 to 1 on
// the way, so callers must cope with overshoot.
float Evaluate(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  return static_cast<float>(Compute(ease, t));
}

// From 10 to 20 with InQuad at t = 0.5 gives 10 + 10 * 0.25 = 12.5. At the end, rounding in to -
// from can leave the result slightly off to when the two differ greatly in size.
float Interpolate(Ease ease, float from, float to, float t) { return from + (to - from) * Evaluate(ease, t); }

}  // namespace easing
}  // namespace engine
