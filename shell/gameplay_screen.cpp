#include "shell/gameplay_screen.h"

#include "engine/core/registration.h"

void GameplayScreen::Awake() { instance = this; }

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

ENGINE_REGISTER_TYPE(GameplayScreen) {
  t.Method("MiniGameOpen", &GameplayScreen::MiniGameOpen);
  t.Method("MiniGameClose", &GameplayScreen::MiniGameClose);
}
