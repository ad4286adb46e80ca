#include "services/game_services_controller.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"

using engine::Debug;

void GameServicesController::Awake() { instance = this; }

void GameServicesController::OnDestroy() {
  if (instance == this) instance.reset();
}

void GameServicesController::Initialize() {
  Debug::Log("GAME CENTER - INITIALIZE");
  Debug::Log("GAME CENTER - NOT LOGGED IN - INITIALIZE");
}

void GameServicesController::AllLevelsCompleted() {}

void GameServicesController::ShowLeaderboard() {
  Debug::Log("GAME CENTER SHOW LEADERBOARD");
  Debug::Log("GAME CENTER SHOW LEADERBOARD - NOT LOGGED IN");
  showLeaderboardBeforeLogin = true;
}

void GameServicesController::ShowAchievements() {
  Debug::Log("GAME CENTER SHOW ACHIEVEMENTS");
  Debug::Log("GAME CENTER SHOW ACHIEVEMENTS - NOT LOGGED IN");
  showAchievementsBeforeLogin = true;
}

ENGINE_REGISTER_TYPE(GameServicesController) {
  t.Method("Initialize", &GameServicesController::Initialize);
  t.Method("AllLevelsCompleted", &GameServicesController::AllLevelsCompleted);
  t.Method("ShowLeaderboard", &GameServicesController::ShowLeaderboard);
  t.Method("ShowAchievements", &GameServicesController::ShowAchievements);
}
