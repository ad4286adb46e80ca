#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Turns the 2D colliders of its direct children on or off together.
class KvGroupColliderStateControl : public engine::Component {
  ENGINE_TYPE(KvGroupColliderStateControl, engine::Component)

 public:
  void ColliderGroupState(bool state);
};
