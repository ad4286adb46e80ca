#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine {

class InputSystem;

// The input of the current frame, read anywhere (the current engine's InputSystem; it is made on
// first use and polled from the next frame on). Screen positions are pixels from the bottom left
// corner. See InputSystem for how fingers, the mouse and the pointer relate.
class Input {
 public:
  static int touchCount();
  // Raises std::out_of_range for an index outside 0..touchCount() - 1.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  // Held, went down this frame, went up this frame.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // The pointer: the finger driving it, else the mouse (z 0).
  static Vector3 mousePosition();
  // Button 0 is the primary (also the pointer finger), 1 the secondary, 2 the middle one.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // "horizontal" and "vertical": the pointer's movement this frame (pixels times
  // InputSystem::kAxisPerPixel); "wheel": wheel notches times InputSystem::kWheelPerNotch.
  // Another name logs an error and reads 0.
  static float GetAxis(std::string_view axis);
  // Wheel notches this frame (y away from the user).
  static Vector2 mouseScrollDelta();

  static InputSystem& system();
};

}  // namespace engine
