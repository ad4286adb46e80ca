#pragma once

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/tween/animation_curve.h"

namespace Bezier::BezierAnimation {

// One segment's timing: its duration (never below 0 through the setter) and the curve that maps
// its linear time fraction to its progress (linear by default; held beyond its ends).
struct BezierCurveAnimationSegment {
  ENGINE_RECORD(BezierCurveAnimationSegment)

  float m_Duration = 1;
  engine::AnimationCurve m_Curve = engine::AnimationCurve::Linear(0, 0, 1, 1);

  float duration() const { return m_Duration; }
  void SetDuration(float value) { m_Duration = std::max(value, 0.0f); }
  // The authored duration: a negative one is read as 0, with a warning.
  void SetAuthoredDuration(float value);
  const engine::AnimationCurve& curve() const { return m_Curve; }
  void SetCurve(engine::AnimationCurve c) { m_Curve = std::move(c); }
};

}  // namespace Bezier::BezierAnimation
