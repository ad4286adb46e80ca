/*
 * Publishes the host through a static ref and remembers the current minigame, whose own `isActive`
 * flag decides whether one counts as running.
 */
#include "level/minigame_controller.h"

#include "engine/core/registration.h"
#include "level/minigame_object.h"

void MinigameController::Awake() { instance = this; }

void MinigameController::OnDestroy() {
  // Another host may have replaced this one in Awake, and its ref must survive.
  if (instance == this) instance.reset();
}

bool MinigameController::IsMiniGameActive() const {
  const MinigameObject* current = currentMinigame.get();
  return current && current->isActive;
}

void MinigameController::SetMinigame(MinigameObject* mgo) { currentMinigame = mgo; }

ENGINE_REGISTER_TYPE(MinigameController) {
  t.Field("currentMinigame", &MinigameController::currentMinigame);
  t.Method("IsMiniGameActive", &MinigameController::IsMiniGameActive);
  t.Method("SetMinigame", &MinigameController::SetMinigame);
}
