/*
 * Turns contact with a drop spot into timed reports. Entering a spot stores it and starts a
 * repeating call by name, each call raises the bus event with the stored spot, and leaving or
 * releasing cancels the repetition.
 */
#include "level/interactables/staying_in_time_object.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/interactables/drop_spot_object.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/interactable_object_events.h"

namespace Interfaces::Interactable {

namespace {
// Has to equal the name registered for the method below, since the repeating call and its cancel
// go by this string.
constexpr const char* kReport = "StayedInObject";
}  // namespace

void StayingInTimeObject::OnEnterTriggerInteractable(InteractableCollection* trigger) {
  DropSpotObject* spot = trigger ? trigger->GetComponent<DropSpotObject>() : nullptr;
  if (!spot) return;
  // Stored before the repetition starts, so the first report, due with no delay, already carries
  // the spot.
  currentDropSpotTrigger = spot;
  InvokeRepeating(kReport, 0, repeatTime);
  engine::Debug::Log("OnEnterTriggerInteractable");
}

void StayingInTimeObject::OnExitTriggerInteractable(InteractableCollection* /*trigger*/) {
  CancelInvoke(kReport);
  currentDropSpotTrigger.reset();
}

void StayingInTimeObject::MouseUp(engine::Vector3 mousePosition, bool isClick) {
  DraggableObject::MouseUp(mousePosition, isClick);
  CancelInvoke(kReport);
}

void StayingInTimeObject::StayedInObject() {
  engine::Debug::Log(kReport);
  if (InteractableObjectEvents* bus = InteractableObjectEvents::instance.get())
    bus->interactableStayingInTime.Invoke(this, currentDropSpotTrigger.get());
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::StayingInTimeObject) {
  t.Field("repeatTime", &StayingInTimeObject::repeatTime);
  t.Field("currentDropSpotTrigger", &StayingInTimeObject::currentDropSpotTrigger);
  t.Method("StayedInObject", &StayingInTimeObject::StayedInObject);
}
