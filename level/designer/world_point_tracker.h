#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {
class SpriteRenderer;
}

// Follows a corner of a sprite and records how far that corner has moved from where it began
// (an authoring aid: the extents show how much room a moving sprite needs).
class WorldPointTracker : public engine::Component {
  ENGINE_TYPE(WorldPointTracker, engine::Component)

 public:
  enum class Corner : int32_t { top_right = 0, top_left = 1, bot_right = 2, bot_left = 3 };

  engine::Ref<engine::SpriteRenderer> sprite;
  Corner corner = Corner::top_right;
  engine::Vector3 startPosition;
  engine::Vector3 worldPosition;
  // Per-axis extremes (x and y) of the offset from the start.
  engine::Vector3 maxMovement;
  engine::Vector3 minMovement;

  void Start() override;
  void Update() override;

 private:
  // Moves this object to the corner; false without a sprite.
  bool Follow();
};
