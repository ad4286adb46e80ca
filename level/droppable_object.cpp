/*
 * Registers DroppableObject with its one own field, `amount`.
 */
#include "level/droppable_object.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Interfaces::Interactable::DroppableObject) { t.Field("amount", &DroppableObject::amount); }
