#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace engine {
class Text;
}

namespace Interfaces::Inventory {

class InventoryObject;

// One item's entry in the asset bar; `interactableName` equals the interactable name of the room
// object the item stands for (and, for a crafting base, the id of its crafting zone). An entry
// is hidden until collected; a composite entry holds its parts as child entries and may show a
// counter of the parts collected.
class InventoryObjectCollection : public engine::Component {
  ENGINE_TYPE(InventoryObjectCollection, engine::Component)

 public:
  std::string interactableName;
  // Units still missing before the item is complete; 0 or less is complete.
  int completeIndex = 1;
  // Shows collected parts over the total.
  bool hasCounter = false;
  // The counter's label, hidden until first set.
  engine::Ref<engine::Text> amountText;
  // Shown on an incomplete crafting base.
  engine::Ref<engine::SceneObject> mainCraftingObjectIndicator;
  // The item behaviours on this object, gathered by CheckParent.
  std::vector<engine::Ref<InventoryObject>> inventoryObjects;
  // The composite entry this entry is a part of, or none.
  engine::Ref<InventoryObjectCollection> assetParent;
  bool complete = false;
  // Total units, taken from `completeIndex` at the first appearance.
  int maxAmount = 1;
  // Shown in the bar once.
  bool appeared = false;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  // Adds `amount` to the units missing; completes the item at 0 or below (a completed crafting
  // base whose zone is on top raises the bus's asset-crafted event).
  void SetCompleteIndex(int amount);
  // A unit arrives: shows the entry (the first time) or plays its add animation, then counts
  // `index` units off; a part counts one unit off its composite instead.
  void AddAmount(int index);
  // Gathers the item behaviours and finds the composite entry above, whose parts cannot be
  // tapped or dragged alone.
  void CheckParent();
  void SetAssetComplete();
  bool isComplete() const { return complete; }
  bool hasAppeared() const { return appeared; }
  bool hasParent() const { return bool(assetParent); }
  InventoryObjectCollection* GetParent() const { return assetParent.get(); }
  std::string GetInteractableName() const { return interactableName; }
  // A part of a composite with a counter has the composite refresh its counter 0.2 s later.
  void isCountable();
  void InvokeSetTextWithDelay();
  // Shows the counter: units collected, "/", total.
  void SetText();
  // Shows the crafting marker exactly while this item is an incomplete crafting base.
  void SetMainCraftObjectDelay();
  // Deselects and hides the entry.
  void RemoveFromAssetbar();
  // Plays a state of the entry's animator from its start; an entry without one skips it.
  void PlayFromStart(const std::string& state);
};

}  // namespace Interfaces::Inventory
