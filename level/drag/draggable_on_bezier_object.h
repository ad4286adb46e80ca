#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/interactables/interactable_object.h"

namespace engine {
class LineRenderer;
}

// A handle the finger drags along a cubic Bezier curve, sampled into `precision` segments before
// the first frame: while dragged, the object sits on the sample nearest to the pointer.
class DraggableOnBezierObject : public Interfaces::Interactable::InteractableObject {
  ENGINE_TYPE(DraggableOnBezierObject, Interfaces::Interactable::InteractableObject)

 public:
  enum class BezierFollowType : int32_t {
    Unrestricted = 0,  // the nearest point of the sampled polyline
    PinToX = 1,        // the sample nearest in x (the last sample excluded)
    PinToY = 2,        // the sample nearest in y (the last sample excluded)
  };

  engine::Vector3 mouseStartPosition;
  engine::Vector3 objectStartPosition;
  // Control points in the scene; the tangents are points, not directions.
  engine::Vector3 startPoint;
  engine::Vector3 endPoint{-2, 2, 0};
  engine::Vector3 startTangent;
  engine::Vector3 endTangent;
  std::vector<engine::Vector3> linePoints;
  // Segments of the sampled curve: `linePoints` holds precision + 1 points.
  int precision = 100;
  engine::Ref<engine::LineRenderer> _lr;
  // Draws the curve as a line 0.1 wide.
  bool drawLine = false;
  BezierFollowType bezierFollowType = BezierFollowType::Unrestricted;
  bool dragStarted = false;

  void Start() override;
  void Update() override;
  void MouseDown(engine::Vector3 mousePosition) override;
  void MouseUp(engine::Vector3 mousePosition, bool isClick) override;

  // Samples the curve (and draws it), then puts the object on its first point.
  void SetupCurve();
  // Set-up for a freshly placed handle: a straight unit curve starting at the object.
  void Reset();
  void ReturnToStartPosition();
  // Where the handle goes for a scene point of the pointer.
  engine::Vector3 FollowPoint(engine::Vector2 pointer) const;
};
