/*
 * Turns a tap on the spot into a drop of the item selected in the asset bar. The selection is
 * resolved to its room interactable, the level controller judges the pair, and the drop is then
 * reported whether or not it was judged good.
 */
#include "level/interactables/drop_spot_object.h"

#include "engine/core/registration.h"
#include "engine/core/routine.h"
#include "engine/physics/box_collider_2d.h"
#include "level/inventory/asset_bar.h"
#include "level/drag/drop_contacts.h"
#include "level/interactables/interactable_collection.h"
#include "level/tasks/single_level_controller.h"

using Interfaces::Interactable::InteractableObject;
namespace DropContacts = Interfaces::Interactable::DropContacts;

void DropSpotObject::Start() {
  if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetIsTrigger(true);
}

InteractableObject* DropSpotObject::SelectedRoomInteractable() {
  const AssetBar* bar = AssetBar::instance.get();
  return bar ? DropContacts::Interactable(bar->GetAssetInInteractables(bar->selected.get())) : nullptr;
}

void DropSpotObject::InteractableClicked() {
  InteractableObject* item = SelectedRoomInteractable();
  // With no bar, no selection or no matching room interactable the tap ends here, and no drop is
  // reported.
  if (!item) return;
  // The conflict flag follows the same room interactable the drop itself reports.
  Interfaces::SingleLevelController* level = Interfaces::SingleLevelController::instance.get();
  if (level && level->IsDropGood(item, this)) {
    dropspotAndClickableConflict = true;
    StartRoutine(ForgetConflict());
  }
  // Reported last, so whoever reacts to the drop already finds the conflict flag raised.
  DropContacts::RaiseDroppedOn(item, this);
}

engine::Routine DropSpotObject::ForgetConflict() {
  co_await engine::WaitForEndOfFrame();
  dropspotAndClickableConflict = false;
}

// Without `useEnterExitEvents` the contact is ignored, even when `triggerEvents` has records.
void DropSpotObject::CheckTrigger(const std::string& interactableName, bool enter) {
  if (useEnterExitEvents) FireTriggerEvents(triggerEvents, interactableName, enter);
}

ENGINE_REGISTER_TYPE(DropSpotObject) {
  t.Field("useEnterExitEvents", &DropSpotObject::useEnterExitEvents);
  t.Field("triggerEvents", &DropSpotObject::triggerEvents);
  t.Field("dropspotAndClickableConflict", &DropSpotObject::dropspotAndClickableConflict);
  t.Method("CheckTrigger", &DropSpotObject::CheckTrigger);
}
