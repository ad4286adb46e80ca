#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {
class ScrollView;
}
namespace Interfaces::Inventory {
class InventoryObjectCollection;
}

// The older inventory list, driven by scene bindings only; its drag threshold is read by the
// draggable bar items.
class InventoryController : public engine::Component {
  ENGINE_TYPE(InventoryController, engine::Component)

 public:
  static inline engine::Ref<InventoryController> instance;
  // World units the pointer must move left before an item drag starts.
  static inline float dragThreshold = 1;
  engine::Ref<engine::ScrollView> inventoryScrollRect;
  engine::Ref<Interfaces::Inventory::InventoryObjectCollection> currentlySelectedInventoryObject;

  void Awake() override;
  void OnDestroy() override;

  // Shows every child of the list's content whose entry has that name.
  void AddToInventory(std::string interactableName);
  // List scrolling off while an item is moved, on again when it is dropped.
  void StartMovingObject();
  void DropObject();
  void InventoryObjectSelected(Interfaces::Inventory::InventoryObjectCollection* inventoryObject);
  void InventoryObjectDeselected();
  // The world position of the content's first child.
  engine::Vector3 GetNextFreePosition() const;
};
