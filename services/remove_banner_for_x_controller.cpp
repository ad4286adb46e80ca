#include "services/remove_banner_for_x_controller.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences_extension.h"
#include "engine/platform/wall_clock.h"

RemoveBannerForXController::RemoveBannerForXController() { instance = this; }

void RemoveBannerForXController::OnDestroy() {
  if (instance == this) instance.reset();
}

void RemoveBannerForXController::RemoveBanner() {
  engine::Debug::Log("REMOVE BANNER CONTROLLER - REMOVE BANNER NOW");
  StartTimeLimit();
}

void RemoveBannerForXController::StartTimeLimit() {
  if (!removeAdsForXItem) return;
  timeStart = engine::WallClock::get().UtcNow().ToUnixSeconds();
  engine::PreferencesExtension::SetLong(kTimeStartKey, timeStart);
  engine::PreferencesExtension::SetLong(kTimeEndKey,
                                        timeStart + int64_t(double(removeAdsForXItem->durationOfTurnOff) * 3600.0));
}

ENGINE_REGISTER_TYPE(RemoveBannerForXController) {
  t.Field("removeAdsForXItem", &RemoveBannerForXController::removeAdsForXItem);
  t.Method("RemoveBanner", &RemoveBannerForXController::RemoveBanner);
  t.Method("StartTimeLimit", &RemoveBannerForXController::StartTimeLimit);
}
