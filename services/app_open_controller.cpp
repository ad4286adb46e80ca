#include "services/app_open_controller.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(AppOpenController) {}
