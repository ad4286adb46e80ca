/*
 * Registers the item behaviours' shared activity flag under its name.
 */
#include "level/inventory_object.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Interfaces::Inventory::InventoryObject) { t.Field("isAcitve", &InventoryObject::isAcitve); }
