/*
 * Toggles selection on a tap and announces the change on the event bus when there is one.
 */
#include "level/interactables/selectable_object.h"

#include "engine/core/registration.h"
#include "level/interactables/interactable_object_events.h"

namespace Interfaces::Interactable {

void SelectableObject::InteractableClicked() {
  const bool wasSelected = selected;
  // Flipped before the event, so listeners see the new state, and flipped even without a bus.
  selected = !selected;
  InteractableObjectEvents* bus = InteractableObjectEvents::instance.get();
  if (!bus) return;
  if (wasSelected)
    bus->interactableDeselected.Invoke(this);
  else
    bus->interactableSelected.Invoke(this);
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::SelectableObject) {
  t.Field("selected", &SelectableObject::selected);
}
