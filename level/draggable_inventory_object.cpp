/*
 * Registers DraggableInventoryObject with its one own field, the scale for dragging.
 */
#include "level/draggable_inventory_object.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Interfaces::Inventory::DraggableInventoryObject) {
  t.Field("fromAssetBarScale", &DraggableInventoryObject::fromAssetBarScale);
}
