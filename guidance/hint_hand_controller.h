#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/tasks/condition_event.h"

namespace Interfaces::Interactable {
class InteractableCollection;
}
namespace Interfaces::Inventory {
class InventoryObjectCollection;
}

// The pointing hint hand; room objects register as its targets.
class HintHandController : public engine::Component {
  ENGINE_TYPE(HintHandController, engine::Component)

 public:
  static inline engine::Ref<HintHandController> instance;

  bool hintActive = false;
  // False while the hand is held back (a shop is open, tutorial states).
  bool hintHandEnabled = true;
  // Off for the rest of the level once it has ended.
  bool disableHintCompletely = false;
  engine::RoutineHandle currentHintHandCoroutine;
  // Room objects the hand can point at, by name; the same collection may be listed twice.
  std::vector<engine::Ref<Interfaces::Interactable::InteractableCollection>> interactableCollections;
  // Asset-bar entries the hand can point at.
  std::vector<engine::Ref<Interfaces::Inventory::InventoryObjectCollection>> inventoryCollections;
  // The hand's highlight mask.
  engine::Ref<engine::SceneObject> spriteMask;

  void Awake() override;
  void OnDestroy() override;

  // Stops the running hand routine and clears the hand's active flag.
  virtual void StopHint();
  // Per-level reset: switched on again, every routine stopped, the hint stopped.
  virtual void Setup();
  // Holds the hand back until it is allowed again.
  virtual void StopAndHoldHint();
  // The level has ended: the hand stays off until the next Setup.
  virtual void LevelFinished();
  // Points the hand at the target of a condition event, named by the list's first element.
  virtual void ShowHint(Interfaces::Tasks::ConditionEvent conditionEvent, std::vector<std::string> interactableNames);
  // Stops the running hint, then taps on `posObject` (again and again with `loop`), with the UI
  // hand when `ui`, else the world hand; `tutorial` is not consulted.
  virtual void ShowPointerClickOnPosition(engine::SceneObject* posObject, bool loop, bool ui, bool tutorial);
  void AddInteractableCollection(Interfaces::Interactable::InteractableCollection* collection);
  // Removes the first occurrence.
  void RemoveInteractableCollection(Interfaces::Interactable::InteractableCollection* collection);
  void AddInventoryCollection(Interfaces::Inventory::InventoryObjectCollection* collection);
  // Removes the first occurrence.
  void RemoveInventoryCollection(Interfaces::Inventory::InventoryObjectCollection* collection);
};
