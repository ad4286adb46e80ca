#pragma once

#include "engine/core/registry.h"
#include "level/inventory/inventory_object.h"

namespace Interfaces::Inventory {

// An item behaviour that reacts to nothing beyond the base.
class ClickableInventoryObject : public InventoryObject {
  ENGINE_TYPE(ClickableInventoryObject, InventoryObject)
};

}  // namespace Interfaces::Inventory
