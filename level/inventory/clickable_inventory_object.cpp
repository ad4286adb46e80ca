/*
 * Registers the behaviour with an empty body, adding no fields or methods.
 */
#include "level/inventory/clickable_inventory_object.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Interfaces::Inventory::ClickableInventoryObject) {}
