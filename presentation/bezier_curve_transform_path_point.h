#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace Bezier::BezierAnimation {

// A point of a path: its object's world position, rotation and world scale, with the offsets (in
// the point's own axes, turned by its world rotation, not scaled) of the control points a
// segment uses when it leaves this point (start tangent) and when it arrives here (end tangent).
class BezierCurveTransformPathPoint : public engine::Component {
  ENGINE_TYPE(BezierCurveTransformPathPoint, engine::Component)

 public:
  bool m_BrokenTangent = false;  // the editor keeps the tangents mirrored unless set
  engine::Vector3 m_StartTangent{0, 0, -1};
  engine::Vector3 m_EndTangent{0, 0, 1};

  bool brokenTangent() const { return m_BrokenTangent; }
  engine::Vector3 startTangent() const { return m_StartTangent; }
  void SetStartTangent(engine::Vector3 v) { m_StartTangent = v; }
  engine::Vector3 endTangent() const { return m_EndTangent; }
  void SetEndTangent(engine::Vector3 v) { m_EndTangent = v; }

  engine::Vector3 position() const { return transform().position(); }
  engine::Vector3 startTangentPosition() const { return position() + transform().rotation() * m_StartTangent; }
  engine::Vector3 endTangentPosition() const { return position() + transform().rotation() * m_EndTangent; }
};

}  // namespace Bezier::BezierAnimation
