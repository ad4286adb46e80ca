/*
 * Registers a component type whose empty body exposes no members.
 */
#include "level/input/test_input.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(TestInput) {}
