#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace Interfaces::Inventory {

// One item's entry in the asset bar; `interactableName` equals the interactable name of the room
// object the item stands for.
class InventoryObjectCollection : public engine::Component {
  ENGINE_TYPE(InventoryObjectCollection, engine::Component)

 public:
  std::string interactableName;
};

}  // namespace Interfaces::Inventory
