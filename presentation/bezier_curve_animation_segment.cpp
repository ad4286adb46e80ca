/*
 * Handles the authored side of a segment's timing: a duration read from content goes through a
 * checking setter, while the curve is loaded directly.
 */
#include "presentation/bezier_curve_animation_segment.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/registration.h"

namespace Bezier::BezierAnimation {

void BezierCurveAnimationSegment::SetAuthoredDuration(float value) {
  // Just reports; the clamping is SetDuration's. So -2 logs a warning and is stored as 0, while 0
  // itself passes silently.
  if (value < 0)
    engine::Debug::LogWarning("BezierCurveAnimationSegment: the duration " + std::to_string(value) +
                              " is negative; the segment lasts 0 s");
  SetDuration(value);
}

}  // namespace Bezier::BezierAnimation

ENGINE_REGISTER_TYPE(Bezier::BezierAnimation::BezierCurveAnimationSegment) {
  using Bezier::BezierAnimation::BezierCurveAnimationSegment;
  // Through the setter, so a loaded duration is never negative.
  t.Property("m_Duration", &BezierCurveAnimationSegment::duration, &BezierCurveAnimationSegment::SetAuthoredDuration);
  t.Field("m_Curve", &BezierCurveAnimationSegment::m_Curve);
}
