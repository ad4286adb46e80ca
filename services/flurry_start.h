#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Holds the analytics service's key (no analytics service is part of the game; nothing reads
// it). The key is a setting of the content, empty unless a build gives one.
class FlurryStart : public engine::Component {
  ENGINE_TYPE(FlurryStart, engine::Component)

 public:
  std::string FLURRY_API_KEY;
  static inline bool initialized = false;
};
