/*
 * Relays a string to the event list and keeps the latest controller in a shared reference, which a
 * destroyed controller clears only if it points to itself.
 */
#include "shell/animations_controller.h"

#include "engine/core/registration.h"

void AnimationsController::Awake() { instance = this; }

void AnimationsController::OnDestroy() {
  if (instance == this) instance.reset();
}

void AnimationsController::InvokeAnimation(std::string animator) { animationsEvent.Invoke(animator); }

ENGINE_REGISTER_TYPE(AnimationsController) {
  t.Field("animationsEvent", &AnimationsController::animationsEvent);
  t.Method("InvokeAnimation", &AnimationsController::InvokeAnimation);
}
