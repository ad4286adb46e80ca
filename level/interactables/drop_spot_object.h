#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "level/interactables/clickable_object.h"
#include "level/drag/trigger_events.h"

// A place in the room that items are dropped on. Its box becomes a trigger; a tap on it while an
// item is selected in the asset bar drops that item here (tap-to-drop).
class DropSpotObject : public Interfaces::Interactable::ClickableObject {
  ENGINE_TYPE(DropSpotObject, Interfaces::Interactable::ClickableObject)

 public:
  bool useEnterExitEvents = false;
  std::vector<TriggerEvents> triggerEvents;
  // A tap-to-drop on this spot has just happened: the tap of a clickable on the same object is
  // swallowed. Cleared by that clickable, or at the end of the tap's frame when the clickable took
  // the tap before the spot did, so that no later tap is lost.
  bool dropspotAndClickableConflict = false;

  void Start() override;
  // Tap-to-drop; never the clicked event.
  void InteractableClicked() override;
  // With `useEnterExitEvents`: the enter or exit lists of the records named `interactableName`.
  void CheckTrigger(const std::string& interactableName, bool enter);

  // The room interactable of the item selected in the asset bar (the collection of the entry's
  // name under the interaction controller), or none.
  static Interfaces::Interactable::InteractableObject* SelectedRoomInteractable();

 private:
  engine::Routine ForgetConflict();
};
