/*
 * Registers the component type with no fields or methods exposed.
 */
#include "services/soomla_controller.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(SoomlaController) {}
