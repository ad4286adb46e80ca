#include "presentation/bezier_curve_animation_segment.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Bezier::BezierAnimation::BezierCurveAnimationSegment) {
  using Bezier::BezierAnimation::BezierCurveAnimationSegment;
  t.Field("m_Duration", &BezierCurveAnimationSegment::m_Duration);
  t.Field("m_Curve", &BezierCurveAnimationSegment::m_Curve);
}
