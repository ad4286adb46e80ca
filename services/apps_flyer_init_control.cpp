/*
 * Registers the component type with the engine, listing no fields.
 */
#include "services/apps_flyer_init_control.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(AppsFlyerInitControl) {}
