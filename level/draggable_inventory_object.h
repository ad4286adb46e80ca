#pragma once

#include "engine/core/registry.h"
#include "level/inventory_object.h"

namespace Interfaces::Inventory {

// Drags an item out of the bar into the room.
class DraggableInventoryObject : public InventoryObject {
  ENGINE_TYPE(DraggableInventoryObject, InventoryObject)

 public:
  // Scale of the room object while it is dragged out of the bar.
  float fromAssetBarScale = 1;
};

}  // namespace Interfaces::Inventory
