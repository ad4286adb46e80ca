/*
 * Turns contacts with other collections into dropped-on events for a room object. By default the
 * enter and exit callbacks maintain `colliders` and the release searches it; with `invokeOnEnter`
 * the enter callback tests the drop at once and lists nothing. In both modes a contact with a drop
 * spot also passes names both ways, which can fire the trigger events.
 */
#include "level/drag/draggable_on_drop_object.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/drag/drop_contacts.h"

namespace Interfaces::Interactable {

void DraggableOnDropObject::MouseUp(engine::Vector3 /*mousePosition*/, bool /*isClick*/) {
  if (colliders.empty()) return;
  if (!invokeOnEnter) {
    if (InteractableCollection* good = DropContacts::FirstGood(this, colliders, true)) {
      // The list is emptied before the event goes out; `good` is a separate pointer and does not
      // depend on it.
      colliders.clear();
      DropContacts::RaiseDroppedOn(this, DropContacts::Target(good));
      engine::Debug::Log("dropped on mouse up");
      return;
    }
  }
  // A release without a good drop forgets the contacts too, so a spot that is still overlapped
  // counts again only after a new enter callback.
  colliders.clear();
}

void DraggableOnDropObject::OnEnterTriggerInteractable(InteractableCollection* trigger) {
  if (DropContacts::Ignored(trigger)) return;
  if (invokeOnEnter) {
    if (DropContacts::IsDropGood(this, trigger)) {
      DropContacts::RaiseDroppedOn(this, DropContacts::Target(trigger));
      engine::Debug::Log("dropped on enter");
    }
  } else {
    DropContacts::Add(colliders, trigger);
  }
  // Comes after the drop test, so on contact the dropped-on event precedes the trigger events.
  DropContacts::NotifySpot(*this, trigger, true);
}

void DraggableOnDropObject::OnExitTriggerInteractable(InteractableCollection* trigger) {
  if (DropContacts::Ignored(trigger)) return;
  // With `invokeOnEnter` nothing was added on entry, so this finds no entry and only the
  // notification below has an effect.
  DropContacts::Remove(colliders, trigger);
  DropContacts::NotifySpot(*this, trigger, false);
}

void DraggableOnDropObject::OnDisable() { engine::Debug::Log("onDisable"); }

void DraggableOnDropObject::CheckTrigger(const std::string& interactableName, bool enter) {
  if (useEnterExitEvents) FireTriggerEvents(triggerEvents, interactableName, enter);
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::DraggableOnDropObject) {
  t.Field("colliders", &DraggableOnDropObject::colliders);
  t.Field("triggerEvents", &DraggableOnDropObject::triggerEvents);
  t.Field("disableOnDrop", &DraggableOnDropObject::disableOnDrop);
  t.Field("invokeOnEnter", &DraggableOnDropObject::invokeOnEnter);
  t.Field("useEnterExitEvents", &DraggableOnDropObject::useEnterExitEvents);
  t.Method("CheckTrigger", &DraggableOnDropObject::CheckTrigger);
}
