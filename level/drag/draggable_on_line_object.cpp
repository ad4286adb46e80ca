/*
 * Slides an object along a straight segment by taking one coordinate from the finger and solving
 * the line equation for the other. SetupLine turns the two ends into limits, slope and intercept,
 * and MouseDrag reads only those, so a moved end counts only after SetupLine runs again. A press
 * has to precede the drag, because it stores the two positions from which the finger's travel is
 * measured.
 */
#include "level/drag/draggable_on_line_object.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/drag/draggable_object.h"

namespace Interfaces::Interactable {

void DraggableOnLineObject::Start() { SetupLine(); }

void DraggableOnLineObject::SetupLine() {
  // Sorted, so the ends may be given in either order and Clamp gets its lower bound first.
  xLimits = {std::min(startPosition.x, endPosition.x), std::max(startPosition.x, endPosition.x)};
  yLimits = {std::min(startPosition.y, endPosition.y), std::max(startPosition.y, endPosition.y)};
  // Equal x at both ends would divide by zero, so a steep fixed slope takes over. From (0, -1) to
  // (0, 1) the intercept is 1, and y = 0.5 gives x = -0.5 / 1000 = -0.0005.
  const float slope = startPosition.x != endPosition.x
                          ? (endPosition.y - startPosition.y) / (endPosition.x - startPosition.x)
                          : kVerticalSlope;
  lineFormula = {slope, endPosition.y - slope * endPosition.x};
  engine::Debug::Log(std::to_string(lineFormula.x));
  engine::Debug::Log(std::to_string(lineFormula.y));
}

void DraggableOnLineObject::MouseDown(engine::Vector3 mousePosition) {
  mouseStartPosition = DraggableObject::ScenePoint(mousePosition);
  objectStartPosition = transform().position();
}

void DraggableOnLineObject::MouseDrag(engine::Vector3 mousePosition) {
  InteractableObject::MouseDrag(mousePosition);
  const engine::Vector3 p = DraggableObject::DraggedPoint(objectStartPosition, mouseStartPosition, mousePosition);
  const float slope = lineFormula.x;
  const float intercept = lineFormula.y;
  float x = 0;
  float y = 0;
  // A level line has no x for a y: it follows the finger's x.
  if (xIsPreferred || slope == 0) {
    // Clamping comes before the line equation, so the other coordinate ends within the segment
    // too. On y = x + 1 with x from -1 to 1, a finger at x = 3 gives x = 1 and y = 2.
    x = engine::mathf::Clamp(p.x, xLimits.x, xLimits.y);
    y = slope * x + intercept;
  } else {
    y = engine::mathf::Clamp(p.y, yLimits.x, yLimits.y);
    // The slope cannot be 0 here, since that case took the branch above.
    x = (y - intercept) / slope;
  }
  // The object keeps its own z; the depth of the two ends plays no part.
  transform().SetPosition({x, y, transform().position().z});
}

void DraggableOnLineObject::Reset() {
  engine::Debug::Log("Reset");
  // Remembered for UpdatePositionInEditor, which puts the object back here after it has been
  // moved.
  myCurrentPosition = transform().position();
  startPosition = myCurrentPosition - engine::Vector3(1, 0, 0);
  endPosition = myCurrentPosition + engine::Vector3(1, 0, 0);
}

void DraggableOnLineObject::UpdatePositionInEditor() { transform().SetPosition(myCurrentPosition); }

void DraggableOnLineObject::ReturnToStartPosition() { transform().SetPosition(objectStartPosition); }

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::DraggableOnLineObject) {
  t.Field("lineFormula", &DraggableOnLineObject::lineFormula);
  t.Field("xLimits", &DraggableOnLineObject::xLimits);
  t.Field("yLimits", &DraggableOnLineObject::yLimits);
  t.Field("xIsPreferred", &DraggableOnLineObject::xIsPreferred);
  t.Field("mouseStartPosition", &DraggableOnLineObject::mouseStartPosition);
  t.Field("objectStartPosition", &DraggableOnLineObject::objectStartPosition);
  t.Field("startPosition", &DraggableOnLineObject::startPosition);
  t.Field("endPosition", &DraggableOnLineObject::endPosition);
  t.Field("myCurrentPosition", &DraggableOnLineObject::myCurrentPosition);
  t.Method("Reset", &DraggableOnLineObject::Reset);
  t.Method("UpdatePositionInEditor", &DraggableOnLineObject::UpdatePositionInEditor);
  t.Method("ReturnToStartPosition", &DraggableOnLineObject::ReturnToStartPosition);
}
