#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace Interfaces::Inventory {

// Base of the item behaviours of an asset-bar entry.
class InventoryObject : public engine::Component {
  ENGINE_TYPE(InventoryObject, engine::Component)

 public:
  bool isAcitve = true;
};

}  // namespace Interfaces::Inventory
