/*
 * Registers the pivot offset with the engine under its name.
 */
#include "level/interactables/interactable_pivot_offset.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(InteractablePivotOffset) { t.Field("pivotOffset", &InteractablePivotOffset::pivotOffset); }
