/*
 * Tells a tap from a pan over the course of one press. MouseDown records place and time and marks
 * the press valid, MouseDrag withdraws that mark once a limit is passed, and MouseUp raises the
 * clicked event only if the mark is still there.
 */
#include "level/clickable_object.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/input_manager.h"
#include "level/interactable_object_events.h"

using Interfaces::Interactable::InteractableObjectEvents;

void ClickableObject::MouseDown(engine::Vector3 mousePosition) {
  positionOfMouseDown = mousePosition;
  timeOfMouseDown = engine::Time::realtimeSinceStartup();
  clickIsValid = true;
}

void ClickableObject::MouseDrag(engine::Vector3 mousePosition) {
  InteractableObject::MouseDrag(mousePosition);
  // The distance is compared squared, which saves a root: 40 pixels give 1600 and stay a tap, 45
  // give 2025 and exceed the default 2000.
  if (!clickIsValid || (mousePosition - positionOfMouseDown).sqrMagnitude() > minMagnitude ||
      engine::Time::realtimeSinceStartup() - timeOfMouseDown > minSecounds) {
    // Stays false until the next press, so a finger that returns to its starting point keeps
    // panning and raises no click.
    clickIsValid = false;
    ActLikePan();
  }
}

void ClickableObject::MouseUp(engine::Vector3 /*mousePosition*/, bool /*isClick*/) {
  if (clickIsValid)
    InteractableClicked();
  else
    engine::Debug::Log("Invalid click");
}

void ClickableObject::InteractableClicked() {
  if (InteractableObjectEvents* bus = InteractableObjectEvents::instance.get()) bus->interactableClicked.Invoke(this);
}

void ClickableObject::ActLikePan() {
  if (InputManager* input = InputManager::instance.get()) input->MoveWithInput();
}

ENGINE_REGISTER_TYPE(ClickableObject) {
  t.Field("timeOfMouseDown", &ClickableObject::timeOfMouseDown);
  t.Field("positionOfMouseDown", &ClickableObject::positionOfMouseDown);
  t.Field("clickIsValid", &ClickableObject::clickIsValid);
  t.Method("InteractableClicked", &ClickableObject::InteractableClicked);
  t.Method("ActLikePan", &ClickableObject::ActLikePan);
}
