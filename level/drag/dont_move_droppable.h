#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Marker: a dropped item that carries it is hidden in place.
class DontMoveDroppable : public engine::Component {
  ENGINE_TYPE(DontMoveDroppable, engine::Component)
};
