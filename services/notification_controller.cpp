/*
 * Registers the component type with an empty body, as it has no fields or methods to list.
 */
#include "services/notification_controller.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(NotificationController) {}
