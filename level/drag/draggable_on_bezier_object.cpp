/*
 * Moves an object along a cubic Bezier curve that is turned into a row of points when the object
 * starts and is only looked up afterwards. A press sets `dragStarted`, each frame with the flag
 * set turns the pointer into a scene point and moves the object to what FollowPoint picks, and the
 * release clears the flag. `linePoints` links the two halves: SetupCurve has to fill it before a
 * drag, and a later change to the control points or `precision` has no effect on the path until
 * SetupCurve runs again.
 */
#include "level/drag/draggable_on_bezier_object.h"

#include <cmath>

#include "engine/core/registration.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"

namespace {

// The point of segment a-b nearest to p.
engine::Vector2 NearestOnSegment(engine::Vector2 a, engine::Vector2 b, engine::Vector2 p) {
  // Projects p onto the line through a and b as a fraction t of the segment. With a (0, 0), b (4,
  // 0) and p (6, 3), t is 24 / 16 = 1.5, which is clamped to 1 and gives b.
  const engine::Vector2 ab = b - a;
  const float length2 = ab.x * ab.x + ab.y * ab.y;
  // Two equal points have length 0; the test avoids dividing by it and the result is a.
  const float t = length2 > 0 ? engine::mathf::Clamp01(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2) : 0.0f;
  return a + ab * t;
}

// The square is enough to compare distances and saves the root.
float Distance2(engine::Vector2 a, engine::Vector2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

void DraggableOnBezierObject::Start() { SetupCurve(); }

void DraggableOnBezierObject::SetupCurve() {
  engine::LineRenderer* line = nullptr;
  if (drawLine) {
    line = gameObject().AddComponent<engine::LineRenderer>();
    _lr = line;
    line->startWidth = 0.1f;
    line->endWidth = 0.1f;
    // Sized before the loop below, which writes the indexes 0 to `precision`.
    line->SetPositionCount(precision + 1);
  }
  linePoints.clear();
  for (int i = 0; i <= precision; ++i) {
    // With `precision` 0 the loop runs once, and the guard gives t = 0 instead of 0 / 0: the curve
    // is then its start point alone.
    const float t = precision > 0 ? float(i) / float(precision) : 0.0f;
    const engine::Vector3 p = engine::CubicBezier(startPoint, startTangent, endTangent, endPoint, t);
    linePoints.push_back(p);
    if (line) line->SetPosition(i, p);
  }
  if (!linePoints.empty()) transform().SetPosition(linePoints.front());
}

engine::Vector3 DraggableOnBezierObject::FollowPoint(engine::Vector2 pointer) const {
  const int count = int(linePoints.size());
  engine::Vector2 best;  // the scene origin when there is nothing to follow
  // The first finite distance beats infinity. The strict comparisons below keep the earlier
  // candidate on a tie.
  float bestDistance = INFINITY;
  if (bezierFollowType == BezierFollowType::Unrestricted) {
    for (int i = 0; i + 1 < count; ++i) {
      const engine::Vector2 q = NearestOnSegment(engine::Vector2(linePoints[i]), engine::Vector2(linePoints[i + 1]), pointer);
      const float d = Distance2(q, pointer);
      if (d < bestDistance) {
        bestDistance = d;
        best = q;
      }
    }
  } else {
    // The pinned modes compare one coordinate and return a sample itself, without interpolation,
    // so the handle jumps from sample to sample.
    const bool byX = bezierFollowType == BezierFollowType::PinToX;
    for (int i = 0; i + 1 < count; ++i) {
      const engine::Vector3& p = linePoints[i];
      const float d = std::fabs(byX ? p.x - pointer.x : p.y - pointer.y);
      if (d < bestDistance) {
        bestDistance = d;
        best = engine::Vector2(p);
      }
    }
  }
  // z is 0 whatever depth the curve has.
  return {best.x, best.y, 0};
}

void DraggableOnBezierObject::Update() {
  // The drag is polled here every frame and keeps no grip offset: the handle goes to the path
  // point for the pointer itself.
  if (!dragStarted) return;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vector3 pointer = camera->ScreenToWorldPoint(engine::Input::mousePosition());
  transform().SetPosition(FollowPoint(engine::Vector2(pointer)));
}

void DraggableOnBezierObject::MouseDown(engine::Vector3 /*mousePosition*/) {
  // Kept for ReturnToStartPosition, which goes back to the latest press and not to the start of
  // the curve.
  objectStartPosition = transform().position();
  dragStarted = true;
}

void DraggableOnBezierObject::MouseUp(engine::Vector3 /*mousePosition*/, bool /*isClick*/) { dragStarted = false; }

// All four control points lie on one level line: an object at x = 2 gets 2, 2.25, 2.75 and 3. The
// samples stay as they were until SetupCurve runs.
void DraggableOnBezierObject::Reset() {
  startPoint = transform().position();
  endPoint = startPoint + engine::Vector3(1, 0, 0);
  startTangent = startPoint + engine::Vector3(0.25f, 0, 0);
  endTangent = startPoint + engine::Vector3(0.75f, 0, 0);
}

void DraggableOnBezierObject::ReturnToStartPosition() { transform().SetPosition(objectStartPosition); }

ENGINE_REGISTER_ENUM(DraggableOnBezierObject::BezierFollowType,
                     {"Unrestricted", DraggableOnBezierObject::BezierFollowType::Unrestricted},
                     {"PinToX", DraggableOnBezierObject::BezierFollowType::PinToX},
                     {"PinToY", DraggableOnBezierObject::BezierFollowType::PinToY})

ENGINE_REGISTER_TYPE(DraggableOnBezierObject) {
  t.Field("mouseStartPosition", &DraggableOnBezierObject::mouseStartPosition);
  t.Field("objectStartPosition", &DraggableOnBezierObject::objectStartPosition);
  t.Field("startPoint", &DraggableOnBezierObject::startPoint);
  t.Field("endPoint", &DraggableOnBezierObject::endPoint);
  t.Field("startTangent", &DraggableOnBezierObject::startTangent);
  t.Field("endTangent", &DraggableOnBezierObject::endTangent);
  t.Field("linePoints", &DraggableOnBezierObject::linePoints);
  t.Field("precision", &DraggableOnBezierObject::precision);
  t.Field("_lr", &DraggableOnBezierObject::_lr);
  t.Field("drawLine", &DraggableOnBezierObject::drawLine);
  t.Field("bezierFollowType", &DraggableOnBezierObject::bezierFollowType);
  t.Field("dragStarted", &DraggableOnBezierObject::dragStarted);
  t.Method("Reset", &DraggableOnBezierObject::Reset);
  t.Method("ReturnToStartPosition", &DraggableOnBezierObject::ReturnToStartPosition);
}
