/*
 * Reports contact with a drop spot while it lasts, limited by real time. Each stay call remembers
 * the trigger's spot, if it has one, and raises the bus event only once enough time has passed
 * since the last report.
 */
#include "level/interactables/staying_on_move_object.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/interactables/drop_spot_object.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/interactable_object_events.h"

namespace Interfaces::Interactable {

void StayingOnMoveObject::OnStayTriggerInteractable(InteractableCollection* trigger) {
  if (!trigger) return;
  engine::Debug::Log(trigger->gameObject().name());
  if (DropSpotObject* spot = trigger->GetComponent<DropSpotObject>()) currentDropSpotTrigger = spot;
  const float now = engine::Time::realtimeSinceStartup();
  // Strictly greater: with a minimum of 0.5 and a last report at 2.0, a call at 2.5 stays silent
  // and one at 2.51 reports.
  if (now - timeOfLastMove > minimumTimeBetweenMoves) {
    // Set before the event, so listeners already read this report's time.
    timeOfLastMove = now;  // the throttle counts from each report
    StayedInObject();
  }
}

void StayingOnMoveObject::StayedInObject() {
  engine::Debug::Log("StayedInObject");
  if (InteractableObjectEvents* bus = InteractableObjectEvents::instance.get())
    bus->interactableStayingOnMove.Invoke(this, currentDropSpotTrigger.get());
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::StayingOnMoveObject) {
  t.Field("minimumTimeBetweenMoves", &StayingOnMoveObject::minimumTimeBetweenMoves);
  t.Field("timeOfLastMove", &StayingOnMoveObject::timeOfLastMove);
  t.Field("currentDropSpotTrigger", &StayingOnMoveObject::currentDropSpotTrigger);
  t.Method("StayedInObject", &StayingOnMoveObject::StayedInObject);
}
