#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace engine {

// One thing a device reported. Positions are pixels from the bottom left corner.
struct InputEvent {
  enum class Type {
    FingerDown,    // id = finger, position
    FingerMove,    // id = finger, position
    FingerUp,      // id = finger, position when hasPosition (else the last one)
    FingerCancel,  // id = finger
    FingerLost,    // id = finger: gone without an ended report
    KeyDown,       // key
    KeyUp,         // key
    MouseMove,     // position
    MouseDown,     // id = button (0 primary, 1 secondary, 2 middle)
    MouseUp,       // id = button
    Wheel,         // position = scroll (y: notches away from the user)
    Pause,         // flag: paused
    Focus,         // flag: focused
  };

  Type type = Type::MouseMove;
  int id = 0;
  KeyCode key = KeyCode::None;
  Vector2 position{};
  bool hasPosition = true;
  bool flag = false;
};

// A device the input system reads once per frame: the scripted source of tests and headless
// runs, or the window backend's mouse, touch and keys.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends what happened since the last poll; `frame` is the engine's frame count.
  virtual void Poll(uint64_t frame, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
