/*
 * Passes show and hide requests on as animator triggers and keeps a shared reference to the newest
 * controller.
 */
#include "shell/dialogs_dim_controller.h"

#include "engine/core/registration.h"
#include "engine/render/animator.h"

namespace {
// Without an animator on the object, the request is dropped silently.
void Trigger(const engine::Component& c, const char* name) {
  if (auto* animator = c.GetComponent<engine::Animator>()) animator->SetTrigger(name);
}
}  // namespace

DialogsDimController::DialogsDimController() { instance = this; }

void DialogsDimController::OnDestroy() {
  // An older controller destroyed late must not clear its successor's reference.
  if (instance == this) instance.reset();
}

void DialogsDimController::ShowDim() { Trigger(*this, "ShowDim"); }

void DialogsDimController::HideDim() { Trigger(*this, "HideDim"); }

ENGINE_REGISTER_TYPE(DialogsDimController) {
  t.Method("ShowDim", &DialogsDimController::ShowDim);
  t.Method("HideDim", &DialogsDimController::HideDim);
}
