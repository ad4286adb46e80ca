/*
 * Keeps a menu button in step with the spin wheel by listening to the controller's two events
 * while the component is enabled. A state change decides whether the countdown object and the
 * badge are shown and whether the button can be pressed; a time change only rewrites the countdown
 * text. The events hand over no values, so both handlers read the controller's current fields. For
 * the state, a missing controller counts as a disabled wheel.
 */
#include "economy/main_spin_button.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "economy/economy_ui.h"
#include "economy/spin_the_wheel_controller.h"
#include "engine/core/registration.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"

using WheelState = SpinTheWheelController::WheelState;

void MainSpinButton::OnEnable() {
  if (SpinTheWheelController* controller = SpinTheWheelController::instance.get()) {
    stateListener_ = controller->wheelStateChanged.AddListener([this] { WheelStateChanged(); }, this);
    timeListener_ = controller->wheelTimeChanged.AddListener([this] { WheelTimeChanged(); }, this);
  }
  // Changes made while the button was disabled reached no listener here, so the current state is
  // read once.
  WheelStateChanged();
}

void MainSpinButton::OnDisable() {
  if (SpinTheWheelController* controller = SpinTheWheelController::instance.get()) {
    controller->wheelStateChanged.RemoveListener(stateListener_);
    controller->wheelTimeChanged.RemoveListener(timeListener_);
  }
  stateListener_ = timeListener_ = 0;
}

void MainSpinButton::WheelStateChanged() {
  const SpinTheWheelController* controller = SpinTheWheelController::instance.get();
  const WheelState state = controller ? controller->wheelState : WheelState::Disabled;
  bool time = false, badge = false, clickable = false;
  switch (state) {
    case WheelState::Disabled: break;
    case WheelState::FreeSpinAvailable: badge = clickable = true; break;
    case WheelState::VideoAvailable: clickable = true; break;
    case WheelState::TimeLocked: time = true; break;
    default: throw std::out_of_range("wheelState " + std::to_string(int(state)));
  }
  economy_ui::SetShown(timeObject, time);
  economy_ui::SetShown(notifIcon, badge);
  if (auto* button = gameObject().GetComponent<engine::Button>()) button->interactable = clickable;
}

void MainSpinButton::WheelTimeChanged() {
  const SpinTheWheelController* controller = SpinTheWheelController::instance.get();
  if (!controller || !timeObject) return;
  // The fraction is dropped, not rounded: 43199.9 becomes 43199 and shows as 11:59:59.
  if (auto* text = timeObject->GetComponent<engine::RichText>())
    text->SetText(economy_ui::Countdown(int64_t(std::trunc(controller->secondsToNewSpin))));
}

ENGINE_REGISTER_TYPE(MainSpinButton) {
  t.Field("timeObject", &MainSpinButton::timeObject);
  t.Field("notifIcon", &MainSpinButton::notifIcon);
  t.Method("WheelStateChanged", &MainSpinButton::WheelStateChanged);
  t.Method("WheelTimeChanged", &MainSpinButton::WheelTimeChanged);
}
