/*
 * Checks the easing curves against separately written formulas and checks that their names survive
 * the trip through the enum registry. References builds one table of name, enum value and formula;
 * the first test compares the formulas with easing::Evaluate, and the second reuses the same rows
 * as name pairs. The last test covers what the table does not: time outside the unit range,
 * overshoot and Interpolate. The formulas work in double while Evaluate returns float, so the
 * table comparison allows a small tolerance.
 */
#include "engine/tween/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/registry.h"

namespace engine {
namespace {

// Reference curves in the classic (t, b, c, d) form, with b = 0, c = 1, d = 1.
constexpr double kPi = 3.14159265358979323846;

// The four parabolas share the factor 7.5625, which is 2.75 squared, so the first reaches 1 at t =
// 1 / 2.75. The later ones are shifted to their lowest point and raised so that they touch 1
// again: half the width of the second is 0.5 / 2.75, which gives 0.25 + 0.75 = 1. At t = 0.5 the
// second piece yields 0.765625.
double OutBounceRef(double t) {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return 7.5625 * t * t + .75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return 7.5625 * t * t + .9375;
  }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + .984375;
}
// Mirrors both time and value of the out curve. At t = 0.25 this is 1 - OutBounceRef(0.75) = 1 -
// 0.97265625 = 0.02734375.
double InBounceRef(double t) { return 1 - OutBounceRef(1 - t); }

struct Reference {
  const char* name;
  Ease ease;
  std::function<double(double)> f;
};

std::vector<Reference> References() {
  // The back curves capture this by value, because the returned functions outlive the local.
  const double s = 1.70158;
  return {
      {"Linear", Ease::Linear, [](double t) { return t; }},
      {"Spring", Ease::Spring,
       [](double t) { return (std::sin(t * kPi * (0.2 + 2.5 * t * t * t)) * std::pow(1 - t, 2.2) + t) * (1 + 1.2 * (1 - t)); }},
      {"InQuad", Ease::InQuad, [](double t) { return t * t; }},
      {"OutQuad", Ease::OutQuad, [](double t) { return -t * (t - 2); }},
      {"InOutQuad", Ease::InOutQuad,
       [](double t) {
         // Doubling stretches each half to length 1. At t = 0.25 the first branch gives 0.5 * 0.25
         // = 0.125; t = 0.5 becomes 1 and takes the second branch, which starts at 0.5.
         t *= 2;
         if (t < 1) return 0.5 * t * t;
         t -= 1;
         return -0.5 * (t * (t - 2) - 1);
       }},
      {"InCubic", Ease::InCubic, [](double t) { return t * t * t; }},
      {"OutCubic", Ease::OutCubic, [](double t) { t -= 1; return t * t * t + 1; }},
      {"InOutCubic", Ease::InOutCubic,
       [](double t) {
         t *= 2;
         if (t < 1) return 0.5 * t * t * t;
         t -= 2;
         return 0.5 * (t * t * t + 2);
       }},
      {"InQuart", Ease::InQuart, [](double t) { return t * t * t * t; }},
      {"OutQuart", Ease::OutQuart, [](double t) { t -= 1; return -(t * t * t * t - 1); }},
      {"InOutQuart", Ease::InOutQuart,
       [](double t) {
         t *= 2;
         if (t < 1) return 0.5 * t * t * t * t;
         t -= 2;
         // An even power loses the sign of the shifted t, hence the negative factor: at t = 0.5
         // the shifted value is -1 and the result is -0.5 * (1 - 2) = 0.5.
         return -0.5 * (t * t * t * t - 2);
       }},
      {"InQuint", Ease::InQuint, [](double t) { return t * t * t * t * t; }},
      {"OutQuint", Ease::OutQuint, [](double t) { t -= 1; return t * t * t * t * t + 1; }},
      {"InOutQuint", Ease::InOutQuint,
       [](double t) {
         t *= 2;
         if (t < 1) return 0.5 * t * t * t * t * t;
         t -= 2;
         return 0.5 * (t * t * t * t * t + 2);
       }},
      {"InSine", Ease::InSine, [](double t) { return -std::cos(t * kPi / 2) + 1; }},
      {"OutSine", Ease::OutSine, [](double t) { return std::sin(t * kPi / 2); }},
      {"InOutSine", Ease::InOutSine, [](double t) { return -0.5 * (std::cos(kPi * t) - 1); }},
      {"InExpo", Ease::InExpo, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }},
      {"OutExpo", Ease::OutExpo, [](double t) { return t == 1 ? 1 : -std::pow(2, -10 * t) + 1; }},
      {"InOutExpo", Ease::InOutExpo,
       [](double t) {
         // The powers do not reach 0 by themselves. Without this return, t = 0 would give 0.5 *
         // 2^-10, about 0.0005, far more than the tolerance of the comparison.
         if (t == 0 || t == 1) return t;
         t *= 2;
         if (t < 1) return 0.5 * std::pow(2, 10 * (t - 1));
         t -= 1;
         return 0.5 * (-std::pow(2, -10 * t) + 2);
       }},
      {"InCirc", Ease::InCirc, [](double t) { return -(std::sqrt(1 - t * t) - 1); }},
      {"OutCirc", Ease::OutCirc, [](double t) { t -= 1; return std::sqrt(1 - t * t); }},
      {"InOutCirc", Ease::InOutCirc,
       [](double t) {
         t *= 2;
         if (t < 1) return -0.5 * (std::sqrt(1 - t * t) - 1);
         t -= 2;
         return 0.5 * (std::sqrt(1 - t * t) + 1);
       }},
      {"InBack", Ease::InBack, [s](double t) { return t * t * ((s + 1) * t - s); }},
      {"OutBack", Ease::OutBack, [s](double t) { t -= 1; return t * t * ((s + 1) * t + s) + 1; }},
      {"InOutBack", Ease::InOutBack,
       [s](double t) {
         const double s2 = s * 1.525;
         t *= 2;
         if (t < 1) return 0.5 * (t * t * ((s2 + 1) * t - s2));
         t -= 2;
         return 0.5 * (t * t * ((s2 + 1) * t + s2) + 2);
       }},
      {"InBounce", Ease::InBounce, InBounceRef},
      {"OutBounce", Ease::OutBounce, OutBounceRef},
      {"InOutBounce", Ease::InOutBounce,
       [](double t) { return t < 0.5 ? InBounceRef(t * 2) * 0.5 : OutBounceRef(t * 2 - 1) * 0.5 + 0.5; }},
      {"InElastic", Ease::InElastic,
       [](double t) {
         if (t == 0 || t == 1) return t;
         const double p = 0.3, s4 = p / 4;
         t -= 1;
         return -(std::pow(2, 10 * t) * std::sin((t - s4) * (2 * kPi) / p));
       }},
      {"OutElastic", Ease::OutElastic,
       [](double t) {
         if (t == 0 || t == 1) return t;
         const double p = 0.3, s4 = p / 4;
         return std::pow(2, -10 * t) * std::sin((t - s4) * (2 * kPi) / p) + 1;
       }},
      {"InOutElastic", Ease::InOutElastic,
       [](double t) {
         if (t == 0 || t == 1) return t;
         // With s4 at a quarter of the period, the sine is -1 where the halves meet, so both sides
         // give 0.5 at t = 0.5.
         const double p = 0.3 * 1.5, s4 = p / 4;
         t *= 2;
         if (t < 1) {
           t -= 1;
           return -0.5 * (std::pow(2, 10 * t) * std::sin((t - s4) * (2 * kPi) / p));
         }
         t -= 1;
         return std::pow(2, -10 * t) * std::sin((t - s4) * (2 * kPi) / p) * 0.5 + 1;
       }},
  };
}

TEST(EasingTest, EveryNamedCurveMatchesItsTextbookFormula) {
  const std::vector<Reference> refs = References();
  // The loop checks just the rows it is given, so this count is what notices a dropped row.
  ASSERT_EQ(refs.size(), 32u);  // linear, spring and in / out / in-out of ten families
  for (const Reference& r : refs) {
    SCOPED_TRACE(r.name);
    // These times are exact in float, so both sides get the same input. 0.5 is also the joint of
    // the in-out curves.
    for (double t : {0.0, 0.25, 0.5, 1.0}) {
      SCOPED_TRACE(t);
      EXPECT_NEAR(easing::Evaluate(r.ease, float(t)), r.f(t), 2e-6);
    }
  }
}

TEST(EasingTest, CurvesAreNamedInContentAndNamesReadBack) {
  for (const Reference& r : References()) {
    EXPECT_EQ(EnumName(r.ease), r.name);
    EXPECT_EQ(EnumParse<Ease>(r.name), r.ease) << r.name;
  }
  Ease e = Ease::Linear;
  // FromValue yields something true on failure. Starting from Linear shows that the parsed value
  // was really written.
  ASSERT_FALSE(FromValue(Value("InOutElastic"), e));
  EXPECT_EQ(e, Ease::InOutElastic);
  EXPECT_TRUE(FromValue(Value("EaseInOutElastic"), e));  // unknown names are an error
}

TEST(EasingTest, TimeOutsideTheUnitRangeIsClampedAndOvershootIsKept) {
  EXPECT_EQ(easing::Evaluate(Ease::OutBack, -1), 0.0f);
  EXPECT_EQ(easing::Evaluate(Ease::OutBack, 2), 1.0f);
  // The back curves leave 0..1 in value even though time is clamped: about 1.064 here and -0.064
  // for InBack at 0.25.
  EXPECT_GT(easing::Evaluate(Ease::OutBack, 0.75f), 1.0f);
  EXPECT_LT(easing::Evaluate(Ease::InBack, 0.25f), 0.0f);
  EXPECT_FLOAT_EQ(easing::Interpolate(Ease::Linear, 2, 6, 0.25f), 3);
}

}  // namespace
}  // namespace engine
