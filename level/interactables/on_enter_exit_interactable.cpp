/*
 * Fires authored events when an interactable collection enters or leaves, choosing records by
 * comparing their interactableName with the collection's. Each matching record fires, in list
 * order, so several records may share a name; a null collection or an unmatched name does nothing.
 */
#include "level/interactables/on_enter_exit_interactable.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/interactables/interactable_collection.h"

namespace Interfaces::Interactable {

void OnEnterExitInteractable::OnEnterTriggerInteractable(InteractableCollection* trigger) {
  if (!trigger) return;
  // By index: a list may change the records it is fired from.
  for (size_t i = 0; i < triggerEvents.size(); ++i) {
    if (triggerEvents[i].interactableName != trigger->interactableName) continue;
    engine::Debug::Log("Enter something = " + trigger->gameObject().name());
    triggerEvents[i].onEnterTrigger.Invoke();
  }
}

void OnEnterExitInteractable::OnExitTriggerInteractable(InteractableCollection* trigger) {
  if (!trigger) return;
  // The size is read again on each pass, so a record appended by a listener is checked too.
  for (size_t i = 0; i < triggerEvents.size(); ++i)
    if (triggerEvents[i].interactableName == trigger->interactableName) triggerEvents[i].onExitTrigger.Invoke();
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::OnEnterExitInteractable) {
  t.Field("triggerEvents", &OnEnterExitInteractable::triggerEvents);
}
