/*
 * Publishes one controller as the shared instance and, at start, calls GetInteractables on the
 * collections beneath its object. It also holds the shake list, which RegisterForShake fills and
 * Setup empties, so a registration made before Setup is lost.
 */
#include "level/interaction_controller.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/interactable_collection.h"
#include "level/interactable_object_events.h"
#include "level/inventory_object_collection.h"

namespace Interfaces::Interactable {

InteractionController::InteractionController() { instance = this; }

void InteractionController::Awake() { instance = this; }

void InteractionController::Start() { SetupInteractableCollections(); }

void InteractionController::OnDestroy() {
  // Cleared only while it still points here, so destroying an old controller does not unset a
  // newer one.
  if (instance == this) instance.reset();
}

void InteractionController::Setup() { shakeObjects.clear(); }

void InteractionController::SetupInteractableCollections() {
  // The argument true includes inactive objects; the results are dropped, the call itself is what
  // counts.
  for (InteractableCollection* c : GetComponentsInChildren<InteractableCollection>(true)) c->GetInteractables();
}

// There is no check for duplicates: a collection registered twice is listed twice.
void InteractionController::RegisterForShake(InteractableCollection* collection) { shakeObjects.emplace_back(collection); }

void InteractionController::CameraShaked() {}

void InteractionController::StartDraggingFromInventory(
    Interfaces::Inventory::InventoryObjectCollection* /*inventoryObjectCollection*/) {}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::InteractionController) {
  t.Field("dragObject", &InteractionController::dragObject);
  t.Field("shakeObjects", &InteractionController::shakeObjects);
  t.Method("Setup", &InteractionController::Setup);
  t.Method("SetupInteractableCollections", &InteractionController::SetupInteractableCollections);
  t.Method("RegisterForShake", &InteractionController::RegisterForShake);
  t.Method("CameraShaked", &InteractionController::CameraShaked);
  t.Method("StartDraggingFromInventory", &InteractionController::StartDraggingFromInventory);
}
