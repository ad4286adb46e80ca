/*
 * Tells a tap from a pan and passes taps on to the event bus. MouseDown records place and time and
 * assumes a tap, MouseDrag revokes that once a limit is passed, and MouseUp reads only the
 * resulting flag. The limits therefore work only through drag calls, which must also arrive while
 * the finger rests. A valid tap still goes through CheckDropClickConflict before listeners hear of
 * it.
 */
#include "level/interactables/clickable_object.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/inventory/asset_bar.h"
#include "level/tasks/condition_event.h"
#include "level/interactables/drop_spot_object.h"
#include "level/input/input_manager.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/interactable_object_events.h"
#include "level/tasks/single_level_controller.h"

namespace Interfaces::Interactable {

void ClickableObject::MouseDown(engine::Vector3 mousePosition) {
  positionOfMouseDown = mousePosition;
  timeOfMouseDown = engine::Time::realtimeSinceStartup();
  clickIsValid = true;
}

void ClickableObject::MouseDrag(engine::Vector3 mousePosition) {
  InteractableObject::MouseDrag(mousePosition);
  // The flag is tested first, so a press that has failed once keeps panning even if the finger
  // returns. The distance is compared squared: 44 pixels give 1936 and stay a tap, 45 give 2025
  // and pan.
  if (!clickIsValid || (mousePosition - positionOfMouseDown).sqrMagnitude() > minMagnitude ||
      engine::Time::realtimeSinceStartup() - timeOfMouseDown > minSecounds) {
    clickIsValid = false;
    ActLikePan();
  }
}

void ClickableObject::MouseUp(engine::Vector3 /*mousePosition*/, bool /*isClick*/) {
  if (clickIsValid)
    InteractableClicked();
  else
    engine::Debug::Log("Invalid click");
}

void ClickableObject::InteractableClicked() {
  if (CheckDropClickConflict()) return;
  if (InteractableObjectEvents* bus = InteractableObjectEvents::instance.get()) bus->interactableClicked.Invoke(this);
}

void ClickableObject::ActLikePan() {
  if (InputManager* input = InputManager::instance.get()) input->MoveWithInput();
}

bool ClickableObject::CheckDropClickConflict() {
  DropSpotObject* spot = GetComponent<DropSpotObject>();
  if (!spot) return false;
  bool conflict = spot->dropspotAndClickableConflict;
  if (!conflict) {
    const AssetBar* bar = AssetBar::instance.get();
    SingleLevelController* level = SingleLevelController::instance.get();
    engine::SceneObject* item = bar ? bar->selected.get() : nullptr;
    const InteractableCollection* room = item ? bar->GetAssetInInteractables(item) : nullptr;
    // The item's room name goes first and the drop spot's second, as in "Key" dropped on "Lamp".
    conflict = room && level &&
               level->CheckCondition(Tasks::ConditionEvent::DroppedOn, room->interactableName, spot->GetInteractableName());
  }
  if (!conflict) return false;
  // Clearing the flag makes it swallow a single tap; the next one is judged afresh.
  spot->dropspotAndClickableConflict = false;
  return true;
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::ClickableObject) {
  t.Field("timeOfMouseDown", &ClickableObject::timeOfMouseDown);
  t.Field("positionOfMouseDown", &ClickableObject::positionOfMouseDown);
  t.Field("clickIsValid", &ClickableObject::clickIsValid);
  t.Method("InteractableClicked", &ClickableObject::InteractableClicked);
  t.Method("ActLikePan", &ClickableObject::ActLikePan);
  t.Method("CheckDropClickConflict", &ClickableObject::CheckDropClickConflict);
}
