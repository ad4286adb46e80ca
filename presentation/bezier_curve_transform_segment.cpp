/*
 * Registers a segment's two point references by the names authored segments use; the duration
 * isn't registered here.
 */
#include "presentation/bezier_curve_transform_segment.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Bezier::BezierAnimation::BezierCurveTransformSegment) {
  using Bezier::BezierAnimation::BezierCurveTransformSegment;
  t.Field("m_StartPoint", &BezierCurveTransformSegment::m_StartPoint);
  t.Field("m_EndPoint", &BezierCurveTransformSegment::m_EndPoint);
}
