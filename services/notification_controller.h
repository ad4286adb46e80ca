#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Stands beside the notifications in the scene; no behaviour of its own.
class NotificationController : public engine::Component {
  ENGINE_TYPE(NotificationController, engine::Component)
};
