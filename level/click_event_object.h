#pragma once

#include "engine/core/registry.h"
#include "level/clickable_object.h"

// The plain clickable: a tap raises the clicked event.
class ClickEventObject : public ClickableObject {
  ENGINE_TYPE(ClickEventObject, ClickableObject)
};
