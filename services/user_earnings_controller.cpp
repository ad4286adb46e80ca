#include "services/user_earnings_controller.h"

#include "engine/core/registration.h"
#include "engine/data/preferences.h"

void UserEarningsController::Awake() {
  if (!instance) instance = this;
}

void UserEarningsController::OnDestroy() {
  if (instance == this) instance.reset();
}

int UserEarningsController::GetSessionsCount() const { return engine::Preferences::GetInt("SessionsCount", 1); }

ENGINE_REGISTER_TYPE(UserEarningsController) {
  t.Method("GetSessionsCount", &UserEarningsController::GetSessionsCount);
}
