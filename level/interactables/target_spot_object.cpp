/*
 * Registers the marker type with the engine, listing no fields.
 */
#include "level/interactables/target_spot_object.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Interfaces::Interactable::TargetSpotObject) {}
