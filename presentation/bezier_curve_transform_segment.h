/*
 * Adds two end points to a timed segment. The points are referenced rather than owned, so
 * neighbouring segments can share one, and the getters give null when a point is unset.
 */
#pragma once

#include <utility>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "presentation/bezier_curve_animation_segment.h"
#include "presentation/bezier_curve_transform_path_point.h"

namespace Bezier::BezierAnimation {

// A segment between two path points.
struct BezierCurveTransformSegment : BezierCurveAnimationSegment {
  ENGINE_RECORD_DERIVED(BezierCurveTransformSegment, BezierCurveAnimationSegment)

  engine::Ref<BezierCurveTransformPathPoint> m_StartPoint;
  // Its end tangent shapes the arrival; after Reverse the same point is left by its start tangent
  // instead.
  engine::Ref<BezierCurveTransformPathPoint> m_EndPoint;

  BezierCurveTransformPathPoint* startPoint() const { return m_StartPoint.get(); }
  void SetStartPoint(BezierCurveTransformPathPoint* p) { m_StartPoint = p; }
  BezierCurveTransformPathPoint* endPoint() const { return m_EndPoint.get(); }
  void SetEndPoint(BezierCurveTransformPathPoint* p) { m_EndPoint = p; }
  // Swaps the two points: the segment runs the other way.
  void Reverse() { std::swap(m_StartPoint, m_EndPoint); }
};

}  // namespace Bezier::BezierAnimation
