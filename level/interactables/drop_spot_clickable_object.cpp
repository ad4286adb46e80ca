/*
 * Writes a log entry for the tap, then hands it on to the base clickable, which does the real
 * handling.
 */
#include "level/interactables/drop_spot_clickable_object.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"

namespace Interfaces::Interactable {

void DropSpotClickableObject::InteractableClicked() {
  engine::Debug::Log("InteractableClicked");
  ClickableObject::InteractableClicked();
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::DropSpotClickableObject) {}
