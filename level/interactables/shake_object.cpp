/*
 * Hands the object's collection to the interaction controller once, at start; with no controller
 * at that moment nothing is registered, and no later attempt is made here.
 */
#include "level/interactables/shake_object.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/interaction_controller.h"

namespace Interfaces::Interactable {

void ShakeObject::Start() {
  if (InteractionController* interaction = InteractionController::instance.get())
    interaction->RegisterForShake(GetComponent<InteractableCollection>());
}

void ShakeObject::Shake() { engine::Debug::Log("shake interactable"); }

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::ShakeObject) { t.Method("Shake", &ShakeObject::Shake); }
