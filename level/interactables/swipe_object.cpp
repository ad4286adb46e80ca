/*
 * Keeps the press point and a flag that is true from press to release, and logs each stage of the
 * gesture.
 */
#include "level/interactables/swipe_object.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/drag/draggable_object.h"

namespace Interfaces::Interactable {

void SwipeObject::MouseDown(engine::Vector3 mousePosition) {
  engine::Debug::Log("MouseDown");
  startedSwipe = true;
  mouseStartPosition = DraggableObject::ScenePoint(mousePosition);
}

void SwipeObject::MouseDrag(engine::Vector3 mousePosition) {
  InteractableObject::MouseDrag(mousePosition);
  engine::Debug::Log("MouseDrag");
}

// The start point is kept after the release, until the next press overwrites it.
void SwipeObject::MouseUp(engine::Vector3 /*mousePosition*/, bool /*isClick*/) {
  startedSwipe = false;
  engine::Debug::Log("MouseUp");
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::SwipeObject) {
  t.Field("startedSwipe", &SwipeObject::startedSwipe);
  t.Field("mouseStartPosition", &SwipeObject::mouseStartPosition);
}
