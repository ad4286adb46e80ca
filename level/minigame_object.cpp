/*
 * Registers the marker type, which adds no fields or methods.
 */
#include "level/minigame_object.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(MinigameObject) {}
