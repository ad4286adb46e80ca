/*
 * Registers a component without fields or methods; its presence alone carries the meaning.
 */
#include "level/drag/dont_move_droppable.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(DontMoveDroppable) {}
