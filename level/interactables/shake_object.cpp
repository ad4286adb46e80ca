#include "level/interactables/shake_object.h"

#include "engine/core/registration.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/interaction_controller.h"

namespace Interfaces::Interactable {

void ShakeObject::Start() {
  if (InteractionController* interaction = InteractionController::instance.get())
    interaction->RegisterForShake(GetComponent<InteractableCollection>());
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::ShakeObject) {}
