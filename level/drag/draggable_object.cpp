/*
 * Moves an object with the pointer. MouseDown must come first, as it records the two start points
 * from which each MouseDrag computes the new place and to which ReturnToStartPosition goes back.
 */
#include "level/drag/draggable_object.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/render/camera.h"
#include "level/interactables/collectable_object.h"
#include "level/drag/draggable_on_drop_object.h"
#include "level/drag/droppable_object.h"
#include "level/interactables/interaction_controller.h"

namespace Interfaces::Interactable {

engine::Vector3 DraggableObject::ScenePoint(engine::Vector3 screenPosition) {
  const engine::Camera* view = InteractionController::ViewCamera();
  // Without a view camera the screen coordinates are used unchanged.
  return view ? view->ScreenToWorldPoint(screenPosition) : screenPosition;
}

engine::Vector3 DraggableObject::DraggedPoint(engine::Vector3 objectStart, engine::Vector3 mouseStart,
                                              engine::Vector3 screenPosition) {
  // Adds the pointer's whole travel since the press, so the object keeps its distance to the
  // pointer: object at (4, 2), pressed at (5, 2), pointer now at (8, 3) gives (7, 3).
  return objectStart + (ScenePoint(screenPosition) - mouseStart);
}

void DraggableObject::Start() {
  const CollectableObject* collectable = GetComponent<CollectableObject>();
  // An active collectable on the same object takes precedence and switches dragging off.
  isActive = !(collectable && collectable->isActive);
}

void DraggableObject::MouseDown(engine::Vector3 mousePosition) {
  mouseStartPosition = ScenePoint(mousePosition);
  objectStartPosition = transform().position();
}

void DraggableObject::MouseDrag(engine::Vector3 mousePosition) {
  InteractableObject::MouseDrag(mousePosition);
  const engine::Vector3 p = DraggedPoint(objectStartPosition, mouseStartPosition, mousePosition);
  // Only x and y follow the pointer; the object keeps its depth.
  transform().SetPosition({p.x, p.y, transform().position().z});
}

void DraggableObject::MouseUp(engine::Vector3 /*mousePosition*/, bool /*isClick*/) {
  // An object with neither drop component has nothing to handle its release, so it is hidden.
  if (!GetComponent<DroppableObject>() && !GetComponent<DraggableOnDropObject>()) gameObject().SetActive(false);
}

void DraggableObject::ReturnToStartPosition() {
  engine::Debug::Log("ReturnToStartPosition");
  transform().SetPosition(objectStartPosition);
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::DraggableObject) {
  t.Field("mouseStartPosition", &DraggableObject::mouseStartPosition);
  t.Field("objectStartPosition", &DraggableObject::objectStartPosition);
  t.Method("ReturnToStartPosition", &DraggableObject::ReturnToStartPosition);
}
