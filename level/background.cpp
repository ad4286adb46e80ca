/*
 * Registers the type with nothing to add to its base.
 */
#include "level/background.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Background) {}
