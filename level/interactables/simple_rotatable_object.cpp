/*
 * Turns the object by the finger's direction on the screen. The press stores the object's screen
 * position and the gap between its own angle and the finger's, and drags reuse both, so a press
 * has to come first.
 */
#include "level/interactables/simple_rotatable_object.h"

#include <cmath>

#include "engine/core/registration.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "level/interactables/interaction_controller.h"

namespace Interfaces::Interactable {

float SimpleRotatableObject::PointerAngle() const {
  // Reads the current input position, not the argument passed to the handlers.
  const engine::Vector3 v = engine::Input::mousePosition() - myPosition;
  return std::atan2(v.y, v.x) * engine::kRad2Deg;
}

void SimpleRotatableObject::MouseDown(engine::Vector3 /*mousePosition*/) {
  const engine::Camera* view = InteractionController::ViewCamera();
  const engine::Vector3 at = transform().position();
  myPosition = view ? view->WorldToScreenPoint(at) : at;
  myPosition.z = 0;
  const engine::Vector3 right = transform().right();
  // Needs `myPosition` from above. An axis at 30 degrees grabbed at 0 gives 30, so a finger at 90
  // turns the object to 120.
  angleOffset = std::atan2(right.y, right.x) * engine::kRad2Deg - PointerAngle();
}

void SimpleRotatableObject::MouseDrag(engine::Vector3 mousePosition) {
  InteractableObject::MouseDrag(mousePosition);
  transform().SetEulerAngles({0, 0, PointerAngle() + angleOffset});
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::SimpleRotatableObject) {
  t.Field("myPosition", &SimpleRotatableObject::myPosition);
  t.Field("angleOffset", &SimpleRotatableObject::angleOffset);
}
