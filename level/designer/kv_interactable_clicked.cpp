/*
 * Listens to the exit button of the gameplay screen between OnEnable and OnDisable and forwards
 * each press to the ClickEventObject beside it. The hint method works apart from that listening
 * and looks the button up for itself.
 */
#include "level/designer/kv_interactable_clicked.h"

#include "engine/core/registration.h"
#include "engine/ui/button.h"
#include "guidance/hint_hand_controller.h"
#include "level/interactables/click_event_object.h"
#include "shell/gameplay_screen.h"

namespace Interfaces::Interactable {

namespace {
// Null when there is no gameplay screen or when the screen has no exit button; callers must check.
engine::Button* ExitButton() {
  const GameplayScreen* screen = GameplayScreen::instance.get();
  return screen ? screen->exitZoomZoneButton.get() : nullptr;
}
}  // namespace

void KvInteractableClicked::OnEnable() {
  engine::Button* button = ExitButton();
  if (!button) return;
  // Remembered because the screen may offer another button, or none, by the time OnDisable has to
  // remove the listener. With no button at enable time, nothing is listened to until the next
  // enable.
  listened_ = button;
  // A press that disables this component still runs it: the button raises a snapshot.
  listener_ = button->onClick.AddListener([this] { OnClickAction(); }, this);
}

void KvInteractableClicked::OnDisable() {
  if (engine::Button* button = listened_.get()) button->onClick.RemoveListener(listener_);
  // Cleared so that the old listener id is not used again if a later enable finds no button.
  listened_.reset();
}

void KvInteractableClicked::OnClickAction() {
  if (ClickEventObject* clickable = GetComponent<ClickEventObject>()) clickable->InteractableClicked();
}

void KvInteractableClicked::ShowHintOnZoomZoneExitButton() {
  HintHandController* hand = HintHandController::instance.get();
  engine::Button* button = ExitButton();
  if (hand && button) hand->ShowPointerClickOnPosition(&button->gameObject(), false, true, false);
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::KvInteractableClicked) {
  t.Method("OnClickAction", &KvInteractableClicked::OnClickAction);
  t.Method("ShowHintOnZoomZoneExitButton", &KvInteractableClicked::ShowHintOnZoomZoneExitButton);
}
