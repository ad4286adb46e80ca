#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Stands where the attribution service would start; no behaviour of its own.
class AppsFlyerInitControl : public engine::Component {
  ENGINE_TYPE(AppsFlyerInitControl, engine::Component)
};
