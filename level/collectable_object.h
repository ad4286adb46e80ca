#pragma once

#include "engine/core/registry.h"
#include "level/clickable_object.h"

// A clickable that is collected into the asset bar.
class CollectableObject : public ClickableObject {
  ENGINE_TYPE(CollectableObject, ClickableObject)
};
