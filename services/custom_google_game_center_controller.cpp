/*
 * Reports achievement unlocks straight to the platform's game services and keeps the current
 * component in a static reference.
 */
#include "services/custom_google_game_center_controller.h"

#include "engine/core/registration.h"
#include "engine/platform/social_platform.h"

namespace GameServices {

void CustomGoogleGameCenterController::Awake() { instance = this; }

void CustomGoogleGameCenterController::OnDestroy() {
  // Leaves the reference alone when another component has replaced this one.
  if (instance == this) instance.reset();
}

void CustomGoogleGameCenterController::UnlockAchievement(std::string achId) {
  // 100 percent is a full unlock; with a null callback the result is not looked at.
  engine::Social::platform().ReportProgress(achId, 100, nullptr);
}

}  // namespace GameServices

ENGINE_REGISTER_TYPE(GameServices::CustomGoogleGameCenterController) {
  using C = GameServices::CustomGoogleGameCenterController;
  t.Field("gpgLeaderboardId", &C::gpgLeaderboardId);
  t.Method("IsUserLoggedIn", &C::IsUserLoggedIn);
  t.Method("UnlockAchievement", &C::UnlockAchievement);
}
