#include "level/interactables/keypad.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Keypad) {}
