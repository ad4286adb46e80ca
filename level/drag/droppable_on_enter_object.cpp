/*
 * Turns trigger contacts into dropped-on events: entering a drop spot stores it and raises the
 * event within the same call, and an exit clears the stored spot. A release only adds a log line
 * to the base handling.
 */
#include "level/drag/droppable_on_enter_object.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/drag/drop_contacts.h"

namespace Interfaces::Interactable {

void DroppableOnEnterObject::MouseUp(engine::Vector3 mousePosition, bool isClick) {
  DraggableObject::MouseUp(mousePosition, isClick);
  engine::Debug::Log("Droped on spot");
}

void DroppableOnEnterObject::OnEnterTriggerInteractable(InteractableCollection* trigger) {
  engine::Debug::Log("Something entered");
  DropSpotObject* spot = trigger ? trigger->GetComponent<DropSpotObject>() : nullptr;
  // A null trigger, or one without a drop spot, leaves the stored spot unchanged.
  if (!spot) return;
  // Must be set first, because ObjectDropped takes its target from this field.
  currentDropSpotTrigger = spot;
  ObjectDropped();
}

void DroppableOnEnterObject::OnExitTriggerInteractable(InteractableCollection* /*trigger*/) {
  currentDropSpotTrigger.reset();
}

void DroppableOnEnterObject::ObjectDropped() { DropContacts::RaiseDroppedOn(this, currentDropSpotTrigger.get()); }

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::DroppableOnEnterObject) {
  t.Field("currentDropSpotTrigger", &DroppableOnEnterObject::currentDropSpotTrigger);
  t.Method("ObjectDropped", &DroppableOnEnterObject::ObjectDropped);
}
