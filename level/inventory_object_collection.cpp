/*
 * Registers the entry's interactable name as its one named field.
 */
#include "level/inventory_object_collection.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Interfaces::Inventory::InventoryObjectCollection) {
  t.Field("interactableName", &InventoryObjectCollection::interactableName);
}
