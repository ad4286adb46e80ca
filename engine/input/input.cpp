/*
 * Static access to the current frame's input, holding no state of its own: each call looks up the
 * current engine's InputSystem and reads from it. Only touch indexing and axis names are checked
 * here, the first by throwing, the second by logging.
 */
#include "engine/input/input.h"

#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/input/input_system.h"

namespace engine {

ENGINE_REGISTER_ENUM(TouchPhase, {"Began", TouchPhase::Began}, {"Moved", TouchPhase::Moved},
                     {"Stationary", TouchPhase::Stationary}, {"Ended", TouchPhase::Ended},
                     {"Cancelled", TouchPhase::Cancelled})

ENGINE_REGISTER_TYPE(Touch) {
  t.Field("fingerId", &Touch::fingerId);
  t.Field("position", &Touch::position);
  t.Field("deltaPosition", &Touch::deltaPosition);
  t.Field("phase", &Touch::phase);
}

// Looked up anew on every call and never cached, so the result follows whichever engine is
// current.
InputSystem& Input::system() { return Engine::get().GetSystem<InputSystem>(); }

int Input::touchCount() { return int(system().touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = system().touches();
  // The sign is tested before the cast to size_t. With 2 touches, 0 and 1 pass, and 2 throws
  // "Index out of bounds: touch 2 of 2".
  if (index < 0 || size_t(index) >= touches.size())
    throw std::out_of_range("Index out of bounds: touch " + std::to_string(index) + " of " +
                            std::to_string(touches.size()));
  return touches[size_t(index)];
}

// Returns a reference to the list, where GetTouch returns a copy of one entry.
const std::vector<Touch>& Input::touches() { return system().touches(); }

bool Input::GetKey(KeyCode key) { return system().key(key); }
bool Input::GetKeyDown(KeyCode key) { return system().keyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return system().keyUp(key); }

Vector3 Input::mousePosition() { return Vector3(system().pointerPosition()); }
bool Input::GetMouseButton(int button) { return system().button(button); }
bool Input::GetMouseButtonDown(int button) { return system().buttonDown(button); }
bool Input::GetMouseButtonUp(int button) { return system().buttonUp(button); }

// Names must match exactly, so "Horizontal" counts as unknown. The error is logged on each call,
// which repeats every frame for a caller that polls.
float Input::GetAxis(std::string_view axis) {
  if (axis == "horizontal") return system().axes().x;
  if (axis == "vertical") return system().axes().y;
  // Only vertical scrolling counts, and it is scaled here, while the two pointer axes are returned
  // as the system gives them.
  if (axis == "wheel") return system().scroll().y * InputSystem::kWheelPerNotch;
  Debug::LogError("Input axis '" + std::string(axis) + "' is not set up");
  return 0;
}

// Both scroll components, without the factor the "wheel" axis applies.
Vector2 Input::mouseScrollDelta() { return system().scroll(); }

}  // namespace engine
