/*
 * Registers a path point's flag and two tangents under the names that authored content sets them
 * by, so these strings must stay stable.
 */
#include "presentation/bezier_curve_transform_path_point.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Bezier::BezierAnimation::BezierCurveTransformPathPoint) {
  using Bezier::BezierAnimation::BezierCurveTransformPathPoint;
  t.Field("m_BrokenTangent", &BezierCurveTransformPathPoint::m_BrokenTangent);
  t.Field("m_StartTangent", &BezierCurveTransformPathPoint::m_StartTangent);
  t.Field("m_EndTangent", &BezierCurveTransformPathPoint::m_EndTangent);
}
