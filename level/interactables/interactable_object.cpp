/*
 * Supplies the default behaviour of touchable objects: press and release do nothing, a drag lets
 * the camera pan, and physics contacts are translated into calls that carry the other object's
 * collection. Derived types override the handlers they need. The forwarding does not look at
 * `isActive`, so an inactive interactable still hears contacts.
 */
#include "level/interactables/interactable_object.h"

#include "engine/core/registration.h"
#include "engine/physics/collider_2d.h"
#include "level/camera/camera_move_controller.h"
#include "level/interactables/interactable_collection.h"

namespace Interfaces::Interactable {

void InteractableObject::MouseDown(engine::Vector3 /*mousePosition*/) {}

void InteractableObject::MouseDrag(engine::Vector3 /*mousePosition*/) {
  if (CameraMoveController* camera = CameraMoveController::instance.get()) camera->CheckCameraMoveWithAssetDrag();
}

void InteractableObject::MouseUp(engine::Vector3 /*mousePosition*/, bool /*isClick*/) {}
void InteractableObject::OnEnterTriggerInteractable(InteractableCollection* /*trigger*/) {}
void InteractableObject::OnStayTriggerInteractable(InteractableCollection* /*trigger*/) {}
void InteractableObject::OnExitTriggerInteractable(InteractableCollection* /*trigger*/) {}

void InteractableObject::OnTriggerEnter2D(engine::Collider2D& other) {
  // A collection alone is enough for an entry, so the handler gets a non-null pointer from here.
  if (InteractableCollection* collection = other.GetComponent<InteractableCollection>())
    OnEnterTriggerInteractable(collection);
}

void InteractableObject::OnTriggerStay2D(engine::Collider2D& other) {
  // The test is for an interactable but the argument is its collection, so stay and exit handlers
  // can receive null.
  if (other.GetComponent<InteractableObject>()) OnStayTriggerInteractable(other.GetComponent<InteractableCollection>());
}

void InteractableObject::OnTriggerExit2D(engine::Collider2D& other) {
  if (other.GetComponent<InteractableObject>()) OnExitTriggerInteractable(other.GetComponent<InteractableCollection>());
}

std::string InteractableObject::GetInteractableName() const {
  const InteractableCollection* collection = GetComponent<InteractableCollection>();
  // An empty result can mean either no collection or a collection whose name is empty.
  return collection ? collection->interactableName : std::string();
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::InteractableObject) {
  t.Field("isActive", &InteractableObject::isActive);
  t.Method("GetInteractableName", &InteractableObject::GetInteractableName);
}
