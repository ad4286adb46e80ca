#include "services/game_services_controller.h"

#include "engine/core/registration.h"

void GameServicesController::Awake() { instance = this; }

void GameServicesController::OnDestroy() {
  if (instance == this) instance.reset();
}

void GameServicesController::AllLevelsCompleted() {}

ENGINE_REGISTER_TYPE(GameServicesController) { t.Method("AllLevelsCompleted", &GameServicesController::AllLevelsCompleted); }
