/*
 * Rebuilds the list of interactables found on the collection's own object; the list is a snapshot,
 * so a component added later is missing until GetInteractables runs again.
 */
#include "level/interactable_collection.h"

#include "engine/core/registration.h"

namespace Interfaces::Interactable {

void InteractableCollection::GetInteractables() {
  interactables.clear();
  for (InteractableObject* i : GetComponents<InteractableObject>()) interactables.emplace_back(i);
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::InteractableCollection) {
  t.Field("interactableName", &InteractableCollection::interactableName);
  t.Field("interactables", &InteractableCollection::interactables);
  t.Method("GetInteractables", &InteractableCollection::GetInteractables);
}
