/*
 * Defines the events that carry player actions from interactables and the inventory to their
 * listeners, and the component that holds them. A sender finds the bus through the static
 * reference and invokes the matching member. Room events carry interactables, while inventory
 * events carry the collection of the inventory item.
 */
#pragma once

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/interactables/interactable_object.h"
#include "level/inventory/inventory_object_collection.h"

namespace Interfaces::Interactable {

// The typed events of the interaction bus.
using InteractableClicked = engine::EventList<InteractableObject*>;
using InteractableCollected = engine::EventList<InteractableObject*>;
using InteractableSelected = engine::EventList<InteractableObject*>;
using InteractableDeselected = engine::EventList<InteractableObject*>;
// Moved interactable, target interactable.
using InteractableDroppedOn = engine::EventList<InteractableObject*, InteractableObject*>;
using DropIsGood = engine::EventList<InteractableObject*, InteractableObject*>;
// Moved interactable, spot interactable.
using InteractableStayingInObject = engine::EventList<InteractableObject*, InteractableObject*>;
using CompleteMinigame = engine::EventList<InteractableObject*>;
using CompleteKeypad = engine::EventList<InteractableObject*>;
using InventorySelect = engine::EventList<Interfaces::Inventory::InventoryObjectCollection*>;
using InventoryDragStarted = engine::EventList<Interfaces::Inventory::InventoryObjectCollection*>;
using AssetCrafted = engine::EventList<Interfaces::Inventory::InventoryObjectCollection*>;
using ObjectShaken = engine::EventList<InteractableObject*>;
using SkipMinigame = engine::EventList<InteractableObject*>;

// The single bus on which interactables announce what the player did; the level controller
// listens to every event.
class InteractableObjectEvents : public engine::Component {
  ENGINE_TYPE(InteractableObjectEvents, engine::Component)

 public:
  // Empty before the first Awake and after the published bus is destroyed, so senders check it
  // before invoking.
  static inline engine::Ref<InteractableObjectEvents> instance;

  // The aliases name the same event type wherever the arguments match, so the compiler does not
  // notice a listener attached to the wrong member.
  InteractableClicked interactableClicked;
  InteractableCollected interactableCollected;
  InteractableSelected interactableSelected;
  InteractableDeselected interactableDeselected;
  // Both arguments have the same pointer type; swapping the moved item and its target compiles but
  // reverses the meaning.
  InteractableDroppedOn interactableDroppedOn;
  DropIsGood dropIsGood;
  InteractableStayingInObject interactableStayingInTime;
  InteractableStayingInObject interactableStayingOnMove;
  CompleteMinigame completeMinigame;
  CompleteKeypad completeKeypad;
  InventorySelect inventorySelect;
  // Raising this starts the hand-over in which the item's room object takes the place of the
  // inventory entry under the finger.
  InventoryDragStarted inventoryDragStarted;
  AssetCrafted assetCrafted;
  // Raised once per registered entry that has a ShakeObject when the shake gesture is handled.
  ObjectShaken objectShaken;
  SkipMinigame skipMinigame;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace Interfaces::Interactable
