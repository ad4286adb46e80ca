#include "level/clickable_object.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(ClickableObject) {}
