/*
 * Registers the type with an empty body; code reaches its statics directly.
 */
#include "shell/constants.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Constants) {}
