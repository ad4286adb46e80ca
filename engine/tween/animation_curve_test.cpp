/*
 * Checks curves against values worked out by hand: evaluation inside and outside the keys, tangent
 * shapes, key editing and loading from content.
 */
#include "engine/tween/animation_curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(AnimationCurveTest, LinearCurveInterpolatesAndHoldsItsEndValues) {
  const AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
  EXPECT_EQ(c.Evaluate(-3), 0.0f);
  EXPECT_EQ(c.Evaluate(1), 1.0f);
  EXPECT_EQ(c.Evaluate(7), 1.0f);
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  // A single key gives its value at any time, here before the key itself.
  EXPECT_EQ(AnimationCurve({{2, 5}}).Evaluate(0), 5.0f);
}

TEST(AnimationCurveTest, TangentsShapeTheSegment) {
  // Flat ends: the smooth step 3s^2 - 2s^3.
  const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 2, 10);
  // Time 0.5 of 2 is s = 0.25, and 3 * 0.0625 - 2 * 0.015625 = 0.15625.
  EXPECT_NEAR(smooth.Evaluate(0.5f), 10 * 0.15625f, 1e-5);
  EXPECT_NEAR(smooth.Evaluate(1), 5, 1e-5);
  // An infinite tangent holds the value until the next key.
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve step{{0, 1, 0, inf}, {1, 3, inf, 0}};
  EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
  // At the last key's own time the end value applies, so the step has already happened.
  EXPECT_EQ(step.Evaluate(1), 3.0f);
}

TEST(AnimationCurveTest, KeysAreAddedInOrderRemovedAndSmoothed) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(1, 4), 0);
  // The returned index is the place in time order, so the earlier key goes in at 0 and moves the
  // first one to 1.
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(3, 0), 2);
  EXPECT_EQ(c.AddKey(1, 9), -1);  // a key at that time exists
  ASSERT_EQ(c.length(), 3);
  EXPECT_EQ(c.keys[1].value, 4.0f);
  // Slopes 4 in and -2 out: weight 0 takes their mean.
  c.SmoothTangents(1, 0);
  EXPECT_FLOAT_EQ(c.keys[1].inTangent, 1);
  EXPECT_FLOAT_EQ(c.keys[1].outTangent, 1);
  // The first key has no incoming side and takes the slope to its neighbour, (4 - 0) / (1 - 0) =
  // 4.
  c.SmoothTangents(0, 0);
  EXPECT_FLOAT_EQ(c.keys[0].outTangent, 4);
  c.RemoveKey(0);
  // Index 5 is out of range and must leave both remaining keys, at times 1 and 3.
  c.RemoveKey(5);
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c.keys[0].time, 1.0f);
  EXPECT_FLOAT_EQ(c.duration(), 2);
}

TEST(AnimationCurveTest, ContentKeysAreReadAndPutInTimeOrder) {
  AnimationCurve c;
  // The keys are given latest first and without tangents, so this covers both the sorting and the
  // default of 0.
  const Value v(Value::Record{{"keys", Value::Array{Value::Record{{"time", 1}, {"value", 2}},
                                                    Value::Record{{"time", 0}, {"value", 0}}}}});
  ASSERT_FALSE(FromValue(v, c, ConvertContext{true}));
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c.keys[0].time, 0.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1.0f);  // flat tangents: halfway is the mean
  EXPECT_EQ(ToValue(c).Find("keys")->AsArray().size(), 2u);
}

}  // namespace
}  // namespace engine
