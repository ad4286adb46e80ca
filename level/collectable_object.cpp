/*
 * Registers CollectableObject as an engine type, with no fields or methods added.
 */
#include "level/collectable_object.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(CollectableObject) {}
