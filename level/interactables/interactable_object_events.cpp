/*
 * Publishes the interaction bus through a static reference when it wakes, withdraws it on
 * destruction, and registers its events by name with the engine.
 */
#include "level/interactables/interactable_object_events.h"

#include "engine/core/registration.h"

namespace Interfaces::Interactable {

// The bus that woke last is the one found through `instance`.
void InteractableObjectEvents::Awake() { instance = this; }

void InteractableObjectEvents::OnDestroy() {
  // Only the published bus clears the reference, so destroying an older one leaves its successor
  // reachable.
  if (instance == this) instance.reset();
}

}  // namespace Interfaces::Interactable

// Many of these events share one underlying type, so a name paired with the wrong member would
// still compile.
ENGINE_REGISTER_TYPE(Interfaces::Interactable::InteractableObjectEvents) {
  t.Field("interactableClicked", &InteractableObjectEvents::interactableClicked);
  t.Field("interactableCollected", &InteractableObjectEvents::interactableCollected);
  t.Field("interactableSelected", &InteractableObjectEvents::interactableSelected);
  t.Field("interactableDeselected", &InteractableObjectEvents::interactableDeselected);
  t.Field("interactableDroppedOn", &InteractableObjectEvents::interactableDroppedOn);
  t.Field("dropIsGood", &InteractableObjectEvents::dropIsGood);
  t.Field("interactableStayingInTime", &InteractableObjectEvents::interactableStayingInTime);
  t.Field("interactableStayingOnMove", &InteractableObjectEvents::interactableStayingOnMove);
  t.Field("completeMinigame", &InteractableObjectEvents::completeMinigame);
  t.Field("completeKeypad", &InteractableObjectEvents::completeKeypad);
  t.Field("inventorySelect", &InteractableObjectEvents::inventorySelect);
  t.Field("inventoryDragStarted", &InteractableObjectEvents::inventoryDragStarted);
  t.Field("assetCrafted", &InteractableObjectEvents::assetCrafted);
  t.Field("objectShaken", &InteractableObjectEvents::objectShaken);
  t.Field("skipMinigame", &InteractableObjectEvents::skipMinigame);
}
