/*
 * Registers DraggableObject with the engine, adding no fields of its own.
 */
#include "level/draggable_object.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Interfaces::Interactable::DraggableObject) {}
