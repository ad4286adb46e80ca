/*
 * Slides an object round a pivot by the angle the finger turns, not to the finger's own place. The
 * press fixes the radius, the finger's starting angle and the object's starting direction, so it
 * has to come before the drags. Each drag adds the finger's turn, tests the result against the arc
 * in degrees, and consults two exit flags kept between drags to decide whether the object moves or
 * waits.
 */
#include "level/interactables/rotatable_on_arc_object.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/platform/culture.h"
#include "level/drag/draggable_object.h"

namespace Interfaces::Interactable {

namespace {

// Degrees into -180 .. 180.
float WrapDegrees(float degrees) {
  float d = std::remainder(degrees, 360.0f);
  if (d <= -180) d += 360;
  return d;
}

// Points from `to` back to `from`, so with the pivot first it is the opposite of the direction
// outward from the pivot.
float AngleFrom(engine::Vector3 from, engine::Vector3 to) { return std::atan2(from.y - to.y, from.x - to.x); }

}  // namespace

void RotatableOnArcObject::MouseDown(engine::Vector3 mousePosition) {
  const engine::Vector3 object = transform().position();
  pivotPosition.z = object.z;
  distanceFromPivot = engine::Vector3::Distance(object, pivotPosition);
  engine::Debug::Log("distanceFromPivot: " + engine::Culture::FloatText(distanceFromPivot));
  mouseStartPosition = DraggableObject::ScenePoint(mousePosition);
  startAngle = -AngleFrom(pivotPosition, mouseStartPosition);
  currentAngle = -AngleFrom(pivotPosition, object);
  engine::Debug::Log("currentAngle: " + engine::Culture::FloatText(currentAngle));
  // Half a turn minus the negated inward angle gives the outward direction: an object straight
  // above the pivot has pi/2 here, and pi - pi/2 = pi/2, or 90 degrees.
  currentAngle = engine::kPi - currentAngle;
}

void RotatableOnArcObject::MouseDrag(engine::Vector3 mousePosition) {
  InteractableObject::MouseDrag(mousePosition);
  const engine::Vector3 finger = DraggableObject::ScenePoint(mousePosition);
  // The object's direction from the pivot at the press, turned as far as the finger has turned.
  const float theta = AngleFrom(pivotPosition, finger) + startAngle + currentAngle;
  // Clockwise from straight above the pivot.
  float c = -WrapDegrees(theta * engine::kRad2Deg) + 90;
  // Adding 90 can pass 180: a direction of -135 degrees gives 225, which is folded to -135.
  if (c > 180)
    c -= 360;
  else if (c <= -180)
    c += 360;

  if ((c >= arcStartAngle && c <= arcAngle) || allowFree) {
    // While a flag is set, being inside the arc is not enough: with an arc of 0 to 120 left at its
    // upper end, a finger at 60 is 60 away and the object waits, at 75 it is 45 away and the
    // object follows.
    if (exitOnMax || exitOnMin) {
      const float minDist = std::fabs(c - arcStartAngle);
      const float maxDist = std::fabs(c - arcAngle);
      engine::Debug::Log("Min dist = " + engine::Culture::FloatText(minDist) + " Max dist = " + engine::Culture::FloatText(maxDist));
      if (exitOnMax && maxDist < kReentryDistance) {
        engine::Debug::Log("Enter on max");
        exitOnMax = false;
      } else if (exitOnMin && minDist < kReentryDistance) {
        engine::Debug::Log("Enter on min");
        exitOnMin = false;
      } else {
        return;
      }
    }
    const engine::Transform* parent = transform().parent();
    const float z = parent ? parent->position().z : transform().position().z;
    const engine::Vector3 at{pivotPosition.x + distanceFromPivot * std::cos(theta),
                             pivotPosition.y + distanceFromPivot * std::sin(theta), z};
    transform().SetPosition(at);
    // The angle points inward, so the added 180 turns the right axis outward: straight above the
    // pivot, -90 + 180 = 90.
    if (rotateImage)
      transform().SetEulerAngles({0, 0, (AngleFrom(pivotPosition, at) + angleOffset) * engine::kRad2Deg + 180});
    return;
  }
  // The first end passed keeps its flag, so a finger going on round the back does not switch to
  // the other end.
  if (c > arcAngle && !exitOnMin) exitOnMax = true;
  if (c < arcStartAngle && !exitOnMax) exitOnMin = true;
}

void RotatableOnArcObject::ResetArc() { pivotPosition = transform().position(); }

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::RotatableOnArcObject) {
  t.Field("mouseStartPosition", &RotatableOnArcObject::mouseStartPosition);
  t.Field("pivotPosition", &RotatableOnArcObject::pivotPosition);
  t.Field("arcAngle", &RotatableOnArcObject::arcAngle);
  t.Field("arcStartAngle", &RotatableOnArcObject::arcStartAngle);
  t.Field("startAngle", &RotatableOnArcObject::startAngle);
  t.Field("currentRotation", &RotatableOnArcObject::currentRotation);
  t.Field("currentAngle", &RotatableOnArcObject::currentAngle);
  t.Field("distanceFromPivot", &RotatableOnArcObject::distanceFromPivot);
  t.Field("rotateImage", &RotatableOnArcObject::rotateImage);
  t.Field("angleOffset", &RotatableOnArcObject::angleOffset);
  t.Field("allowFree", &RotatableOnArcObject::allowFree);
  t.Field("exitOnMax", &RotatableOnArcObject::exitOnMax);
  t.Field("exitOnMin", &RotatableOnArcObject::exitOnMin);
  t.Method("ResetArc", &RotatableOnArcObject::ResetArc);
}
