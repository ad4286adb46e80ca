#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// The quit screen.
class KvQuitDialog : public engine::Component {
  ENGINE_TYPE(KvQuitDialog, engine::Component)

 public:
  // Asks the engine to end the run.
  void ApplicationQuit();
};
