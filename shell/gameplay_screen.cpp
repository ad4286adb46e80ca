#include "shell/gameplay_screen.h"

#include "engine/core/registration.h"

GameplayScreen::GameplayScreen() { instance = this; }

void GameplayScreen::OnEnable() {
  if (skipOnEnable) {
    skipOnEnable = false;
    MiniGameOpen();
  }
}

void GameplayScreen::OnDestroy() {
  if (instance == this) instance.reset();
}

// The help dialog's buttons follow these modes; until it is part of the screen there is nothing
// to switch.
void GameplayScreen::MiniGameOpen() {}
void GameplayScreen::MiniGameClose() {}

void GameplayScreen::LevelStarting() {}

void GameplayScreen::SetLevelButtonsInteractable(bool interactable, bool includeExitZoomZone) {
  if (includeExitZoomZone && exitZoomZoneButton) exitZoomZoneButton->interactable = interactable;
  for (const engine::Ref<engine::SceneObject>& o : {helpButton, settingsButton, coinBalanceButton})
    if (o)
      if (auto* button = o->GetComponent<engine::Button>()) button->interactable = interactable;
}

ENGINE_REGISTER_TYPE(GameplayScreen) {
  t.Field("helpButton", &GameplayScreen::helpButton);
  t.Field("exitZoomZoneButton", &GameplayScreen::exitZoomZoneButton);
  t.Field("settingsButton", &GameplayScreen::settingsButton);
  t.Field("coinBalanceButton", &GameplayScreen::coinBalanceButton);
  t.Method("MiniGameOpen", &GameplayScreen::MiniGameOpen);
  t.Method("MiniGameClose", &GameplayScreen::MiniGameClose);
  t.Method("LevelStarting", &GameplayScreen::LevelStarting);
}
