/*
 * Left clicks go through Press, so a click and a direct call meet the same interactable check
 * before onClick fires.
 */
#include "engine/ui/button.h"

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(Button) {
  t.Field("onClick", &Button::onClick);
  t.Method("Press", &Button::Press);
}

void Button::OnPointerClick(const PointerEventData& e) {
  if (e.IsLeftButton()) Press();
}

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
