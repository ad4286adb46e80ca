#pragma once

#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace engine {

// A touch is Began in the frame its finger goes down, Moved or Stationary while it stays, and
// Ended (lifted) or Cancelled (taken away by the system) in its last frame. A finger lost
// without a report simply disappears from the list.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  ENGINE_RECORD(Touch)

  int fingerId = 0;
  Vector2 position{};       // pixels from the bottom left corner
  Vector2 deltaPosition{};  // movement since the last frame, pixels
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
