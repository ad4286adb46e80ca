/*
 * Registers a type that adds nothing to its base's tap handling.
 */
#include "level/interactables/click_event_object.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Interfaces::Interactable::ClickEventObject) {}
