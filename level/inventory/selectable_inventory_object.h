#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/inventory/inventory_object.h"

class ZoomZoneClickObject;

namespace Interfaces::Inventory {

class InventoryObjectCollection;

// A tap on the item selects it, or opens the crafting zone of an incomplete crafting base, or
// taps the zoom-zone entry beside it.
class SelectableInventoryObject : public InventoryObject {
  ENGINE_TYPE(SelectableInventoryObject, InventoryObject)

 public:
  // The entry on the same object, taken before the first frame.
  engine::Ref<InventoryObjectCollection> inventoryObjectCollection;
  // A zoom-zone entry on the same object, if any.
  engine::Ref<ZoomZoneClickObject> zoomZoneClickObject;

  void Start() override;
  void Click() override;

  // A zone is open and the top zone's id is `interactableName`.
  bool isAlreadyOpened(const std::string& interactableName) const;
};

}  // namespace Interfaces::Inventory
