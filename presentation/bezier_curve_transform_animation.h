#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "presentation/bezier_curve_animation.h"
#include "presentation/bezier_curve_transform_segment.h"

namespace Bezier::BezierAnimation {

// Moves a target object along segments between path points, on a straight line (Linear) or a
// cubic Bezier curve (Bezier), while its world rotation and world scale blend from the first
// point's to the second's. A segment with a missing point leaves the target where it is.
//
// For tests and puzzles: set `m_Target` (SetTarget) and the segments, call Play, and step the
// engine's clock; the target takes the start pose inside Play. CreateRandomBezier builds and
// plays a one-segment flight and destroys it `duration` + 0.2 s later.
class BezierCurveTransformAnimation
    : public Generic::BezierCurveAnimation<engine::SceneObject, BezierCurveTransformSegment> {
  ENGINE_TYPE(BezierCurveTransformAnimation, ::Bezier::BezierAnimation::BezierCurveAnimation)

 public:
  enum class PathMode : int32_t { Linear = 0, Bezier = 1 };

  // Ranges (minimum, maximum) of the x, y and z of a random tangent.
  struct RandomTangent {
    ENGINE_RECORD(RandomTangent)
    engine::Vector2 minMaxX;
    engine::Vector2 minMaxY;
    engine::Vector2 minMaxZ;
  };

  PathMode m_PathMode = PathMode::Linear;
  float minScale = 0;  // shown to designers; not consulted

  PathMode pathMode() const { return m_PathMode; }
  void SetPathMode(PathMode mode) { m_PathMode = mode; }

  void OnSegmentUpdate() override;

  // The whole path backwards: the list reversed and every segment's points swapped.
  void ReverseSegments();
  // One segment's points swapped (nothing outside the list).
  void ReverseSegment(int segment);

  // The pose on segment `section` at `progress`; position, rotation and scale hold the defaults on
  // the way in. Past the last segment (without `loop`) the last end point; false (pose unchanged)
  // for a negative section (logged), a missing point or no segments.
  bool GetPoint(engine::Vector3& position, engine::Quaternion& rotation, engine::Vector3& scale, int section,
                float progress, bool loop) const;
  // The cubic Bezier point of a segment (its points' positions and tangent positions) at t,
  // unclamped.
  static engine::Vector3 CalcBezierPoint(const BezierCurveTransformSegment& segment, float t);
  static engine::Vector3 CalcBezierPoint(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                         engine::Vector3 p3, float t);
  // Gives `t` the world scale `scale`: each local axis is scale over the parent's world scale on
  // that axis, 0 where the parent's is (nearly) 0.
  static void SetLossyScale(engine::Transform& t, engine::Vector3 scale);
  // A new object "Bezier <target name>" at the origin with points "Start" and "End" at the two
  // world positions, random tangents drawn from the ranges (x, y, z; start then end), one
  // segment of max(duration, 0) seconds, played at once and destroyed duration + 0.2 s later.
  static BezierCurveTransformAnimation* CreateRandomBezier(engine::SceneObject* target, engine::Vector3 startPosition,
                                                           engine::Vector3 endPosition, RandomTangent startTangent,
                                                           RandomTangent endTangent, float duration);
};

}  // namespace Bezier::BezierAnimation
