/*
 * Collects contacts while an item is dragged and settles the drag at the release. The enter and
 * exit callbacks maintain `colliders`, and MouseUp searches that list, reports a drop or deselects
 * in the asset bar, and then deactivates the object.
 */
#include "level/drag/droppable_object.h"

#include "engine/core/registration.h"
#include "level/inventory/asset_bar.h"
#include "level/drag/drop_contacts.h"

namespace Interfaces::Interactable {

void DroppableObject::MouseUp(engine::Vector3 /*mousePosition*/, bool /*isClick*/) {
  InteractableCollection* good = nullptr;
  if (!colliders.empty()) {
    good = DropContacts::FirstGood(this, colliders, false);
    // Emptied whether or not a good spot was found, so no contact carries over into the next drag.
    colliders.clear();
  }
  // Exactly one branch can run; without an asset bar a failed drop just hides the object.
  if (good)
    DropContacts::RaiseDroppedOn(this, DropContacts::Target(good));
  else if (AssetBar* bar = AssetBar::instance.get())
    bar->Deselect(true);
  // Comes last, so the object is deactivated only after the event or the deselection has been
  // issued.
  gameObject().SetActive(false);
}

void DroppableObject::OnEnterTriggerInteractable(InteractableCollection* trigger) {
  // This also drops a null trigger, so null never enters the list.
  if (DropContacts::Ignored(trigger)) return;
  DropContacts::Add(colliders, trigger);
  DropContacts::NotifySpot(*this, trigger, true);
}

void DroppableObject::OnExitTriggerInteractable(InteractableCollection* trigger) {
  if (DropContacts::Ignored(trigger)) return;
  DropContacts::Remove(colliders, trigger);
  DropContacts::NotifySpot(*this, trigger, false);
}

void DroppableObject::CheckTrigger(const std::string& interactableName, bool enter) {
  // Called from NotifySpot with the spot's name, after the spot has been given this object's name.
  if (useEnterExitEvents) FireTriggerEvents(triggerEvents, interactableName, enter);
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::DroppableObject) {
  t.Field("amount", &DroppableObject::amount);
  t.Field("useEnterExitEvents", &DroppableObject::useEnterExitEvents);
  t.Field("colliders", &DroppableObject::colliders);
  t.Field("triggerEvents", &DroppableObject::triggerEvents);
  t.Method("CheckTrigger", &DroppableObject::CheckTrigger);
}
