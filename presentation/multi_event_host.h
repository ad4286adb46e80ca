#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace Holvet::Events {

// Runs the sequences of multi-argument events (and extension routines of receivers that cannot
// own routines) on its own scene object "MultiEventHost", made on first use.
class MultiEventHost : public engine::Component {
  ENGINE_TYPE(MultiEventHost, engine::Component)

 public:
  static constexpr const char* kObjectName = "MultiEventHost";
  static inline engine::Ref<MultiEventHost> instance;

  // The host; a new one on a new object when none exists or its object is gone.
  static MultiEventHost* Instance();

  void OnDestroy() override;
};

}  // namespace Holvet::Events
