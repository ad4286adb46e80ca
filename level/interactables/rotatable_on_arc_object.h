#pragma once

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "level/interactables/interactable_object.h"

namespace Interfaces::Interactable {

// Moved by the finger on a circle about `pivotPosition`, within the arc from `arcStartAngle` to
// `arcAngle` (degrees clockwise from straight above the pivot) unless `allowFree`. A finger that
// leaves the arc past one end is followed again only once it is back within 50 degrees of that end.
class RotatableOnArcObject : public InteractableObject {
  ENGINE_TYPE(RotatableOnArcObject, InteractableObject)

 public:
  // Degrees within which a finger that left the arc past an end is followed again.
  static constexpr float kReentryDistance = 50;

  engine::Vector3 mouseStartPosition;
  engine::Vector3 pivotPosition;
  float arcAngle = 45;
  float arcStartAngle = 0;
  // Radians.
  float startAngle = 0;
  float currentRotation = 0;
  float currentAngle = 0;
  float distanceFromPivot = 0;
  // Turn the object to face away from the pivot.
  bool rotateImage = true;
  // Radians, added to the facing angle.
  float angleOffset = 0;
  bool allowFree = true;
  // The finger has left the arc past its upper or lower end.
  bool exitOnMax = false;
  bool exitOnMin = false;

  void MouseDown(engine::Vector3 mousePosition) override;
  void MouseDrag(engine::Vector3 mousePosition) override;
  // The pivot becomes the object's position.
  void ResetArc();
};

}  // namespace Interfaces::Interactable
