/*
 * Turns presses on a set of buttons into switched objects and selected marks, then tests for the
 * solve. Pressed routes a hit either to ResetMG or to Toggle, which fires events, inverts the
 * group and ends in WinCheck. Marks and active states are separate records: a tap may change one
 * without the other, and checkToggledObjectsInstedOfButtons decides which of them WinCheck reads.
 */
#include "puzzles/lights/kv_toggle_objects.h"

#include "engine/core/registration.h"
#include "puzzles/lights/light_helpers.h"

void KvToggleObjects::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !hitObject) return;
  const engine::SceneObject* hit = hitObject.gameObject.get();
  // Runs ahead of the reset test, so a reset button that is also a toggle button fires onClick
  // too. A button listed twice fires it twice, though only its first entry is toggled below.
  for (const ToggleButton& b : toggleButtons)
    if (b.toggleButton.get() == hit) onClick.InvokeEvents();
  if (resetButton.resetButton && resetButton.resetButton.get() == hit) {
    ResetMG();
    resetButton.resetEvent.InvokeEvents();
    return;
  }
  for (ToggleButton& b : toggleButtons)
    if (b.toggleButton.get() == hit) {
      Toggle(b);
      return;
    }
}

// A skip changes nothing here.
void KvToggleObjects::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// Fires no deselectEvent, and resetEvent belongs to the press path, so a direct call leaves it
// silent.
void KvToggleObjects::ResetMG() {
  for (ToggleButton& b : toggleButtons) {
    b.selected = false;
    for (const auto& o : b.objectsToToggle)
      if (o) o->SetActive(false);
  }
}

void KvToggleObjects::Toggle(ToggleButton& button) {
  // Without useDeselectEvent each tap inverts selected and fires selectEvent; with it, one tap
  // selects and the next takes the deselect branch. If the event needed is empty, selected keeps
  // its value, yet the objects below still switch.
  if (LightHelpers::HasEvents(button.selectEvent) && (!button.useDeselectEvent || !button.selected)) {
    button.selected = button.useDeselectEvent ? true : !button.selected;
    button.selectEvent.InvokeEvents();
  } else if (LightHelpers::HasEvents(button.deselectEvent) && button.selected && button.useDeselectEvent) {
    button.selected = false;
    button.deselectEvent.InvokeEvents();
  }
  for (const auto& o : button.objectsToToggle)
    if (o) o->SetActive(!o->activeSelf());
  WinCheck();
}

void KvToggleObjects::WinCheck() {
  if (checkToggledObjectsInstedOfButtons) {
    // A missing object counts as inactive, and an empty list passes at once.
    for (const ToggledObject& t : correctObjects) {
      const bool active = t.toggledObject && t.toggledObject->activeSelf();
      if (active != t.isCorrect) return;
    }
  } else {
    for (const ToggleButton& b : toggleButtons)
      if (b.isCorrectButton && !b.selected) return;
  }
  if (!ClaimFinish()) return;
  SetEndFinishOwnMarker();
  finishEvent.InvokeEvents();
}

ENGINE_REGISTER_TYPE(KvToggleObjects::ToggleButton) {
  t.Field("selected", &KvToggleObjects::ToggleButton::selected);
  t.Field("isCorrectButton", &KvToggleObjects::ToggleButton::isCorrectButton);
  t.Field("toggleButton", &KvToggleObjects::ToggleButton::toggleButton);
  t.Field("objectsToToggle", &KvToggleObjects::ToggleButton::objectsToToggle);
  t.Field("selectEvent", &KvToggleObjects::ToggleButton::selectEvent);
  t.Field("useDeselectEvent", &KvToggleObjects::ToggleButton::useDeselectEvent);
  t.Field("deselectEvent", &KvToggleObjects::ToggleButton::deselectEvent);
}

ENGINE_REGISTER_TYPE(KvToggleObjects::ToggledObject) {
  t.Field("isCorrect", &KvToggleObjects::ToggledObject::isCorrect);
  t.Field("toggledObject", &KvToggleObjects::ToggledObject::toggledObject);
}

ENGINE_REGISTER_TYPE(KvToggleObjects::ResetButton) {
  t.Field("resetButton", &KvToggleObjects::ResetButton::resetButton);
  t.Field("resetEvent", &KvToggleObjects::ResetButton::resetEvent);
}

// canPlay starts false, so board data or a CanPlay call must turn it on before presses count.
ENGINE_REGISTER_TYPE(KvToggleObjects) {
  t.Field("canPlay", &KvToggleObjects::canPlay);
  t.Field("toggleButtons", &KvToggleObjects::toggleButtons);
  t.Field("checkToggledObjectsInstedOfButtons", &KvToggleObjects::checkToggledObjectsInstedOfButtons);
  t.Field("correctObjects", &KvToggleObjects::correctObjects);
  t.Field("resetButton", &KvToggleObjects::resetButton);
  t.Field("finishEvent", &KvToggleObjects::finishEvent);
  t.Field("onClick", &KvToggleObjects::onClick);
  t.Method("CanPlay", &KvToggleObjects::CanPlay);
  t.Method("ResetMG", &KvToggleObjects::ResetMG);
}
