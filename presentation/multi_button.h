#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "presentation/multi_event.h"

namespace Holvet::Events {

// Runs `onClick` whenever the UI button on the same object is clicked (connected when woken).
class MultiButton : public engine::Component {
  ENGINE_TYPE(MultiButton, engine::Component)

 public:
  MultiEvent onClick;

  void Awake() override;
};

}  // namespace Holvet::Events
