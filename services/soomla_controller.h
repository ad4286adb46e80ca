#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Stands where the store kit would start; no behaviour of its own.
class SoomlaController : public engine::Component {
  ENGINE_TYPE(SoomlaController, engine::Component)
};
