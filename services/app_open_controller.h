#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// The app-open ad shown when the application returns from the background.
class AppOpenController : public engine::Component {
  ENGINE_TYPE(AppOpenController, engine::Component)

 public:
  // The next return from the background is not treated as a fresh resume.
  static inline bool skipNextAppOpenOnResume = false;
};
