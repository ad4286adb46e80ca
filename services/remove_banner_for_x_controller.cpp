/*
 * Keeps a time window, stored in preferences as Unix seconds, in which the banner counts as
 * switched off, and decides whether the offer for a new window may be raised. StartTimeLimit
 * writes both ends of the window, and the checks read the end back from preferences on each call
 * instead of trusting a field. ShouldShowOffer joins that check with the economy's item and a
 * ready rewarded video, and ActivateRemoveBannerForXOffer raises the dialog when it holds.
 * RemoveBanner plays no video and touches no banner itself; it just starts the window.
 */
#include "services/remove_banner_for_x_controller.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences_extension.h"
#include "engine/platform/wall_clock.h"
#include "services/ads_manager.h"
#include "services/economy_link.h"
#include "services/shell_link.h"

using engine::Debug;

namespace {
const char* BannerBoolText(bool v) { return v ? "True" : "False"; }
}  // namespace

RemoveBannerForXController::RemoveBannerForXController() { instance = this; }

void RemoveBannerForXController::OnDestroy() {
  // Only the registered object clears the reference, so an older controller being destroyed does
  // not drop a newer one that took over in its constructor.
  if (instance == this) instance.reset();
}

bool RemoveBannerForXController::ShouldShowOffer() {
  Debug::Log("REMOVE BANNER CONTROLLER - SHOULD SHOW OFFER");
  // The && chain stops at the first failure, so later checks neither run nor write their log
  // lines.
  return IsRemoveBannerTimeLimitOver() && IsOfferEnabled() && IsVideoAvailable();
}

bool RemoveBannerForXController::IsRemoveBannerTimeLimitOver() {
  // Evaluated once for the line and once for the answer, as it always was.
  Debug::Log(std::string("REMOVE BANNER CONTROLLER - IS REMOVE BANNER ACTIVE (returns !istimelimitover :) ") +
             BannerBoolText(isTimeLimitOver()));
  return isTimeLimitOver();
}

bool RemoveBannerForXController::isTimeLimitOver() {
  epochStart = engine::DateTime(1970, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc);
  const int64_t now = engine::WallClock::get().UtcNow().ToUnixSeconds();
  const int64_t end = GetEndTime();
  Debug::Log(std::to_string(end - now) + " seconds left!");
  // The comparison is strict: in the very second of the end the window still runs, and one second
  // later it is over. With nothing stored the end is 0, which counts as over.
  return end < now;
}

int64_t RemoveBannerForXController::GetEndTime() const { return engine::PreferencesExtension::GetLong(kTimeEndKey, 0); }

bool RemoveBannerForXController::IsOfferEnabled() {
  const std::optional<EconomyLink::BannerOffItem> item = EconomyLink::Get().BannerOffItemOf(removeAdsForXItem.get());
  const bool enabled = item && item->enabled;
  Debug::Log(std::string("REMOVE BANNER CONTROLLER - IS OFFER ENABLED : ") + BannerBoolText(enabled));
  return enabled;
}

bool RemoveBannerForXController::IsVideoAvailable() {
  AdsManager* ads = AdsManager::instance.get();
  const bool ready = ads && ads->IsRewardedVideoReady(AdPlacementSettings::Location::RemoveAdsForXHours);
  Debug::Log(std::string("REMOVE BANNER CONTROLLER - IS VIDEO AVAILABLE : ") + BannerBoolText(ready));
  return ready;
}

void RemoveBannerForXController::RemoveBanner() {
  Debug::Log("REMOVE BANNER CONTROLLER - REMOVE BANNER NOW");
  StartTimeLimit();
}

void RemoveBannerForXController::StartTimeLimit() {
  const std::optional<EconomyLink::BannerOffItem> item = EconomyLink::Get().BannerOffItemOf(removeAdsForXItem.get());
  // Returning before the writes leaves an earlier stored window as it was.
  if (!item) return;
  epochStart = engine::DateTime(1970, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc);
  timeStart = engine::WallClock::get().UtcNow().ToUnixSeconds();
  engine::PreferencesExtension::SetLong(kTimeStartKey, timeStart);
  // The hours become whole seconds, with the fraction cut off: 1.5 gives 5400, 0.0001 gives 0.36
  // and so 0. The end counts from now, so a second call replaces a running window and does not add
  // to it.
  engine::PreferencesExtension::SetLong(kTimeEndKey, timeStart + int64_t(double(item->durationOfTurnOff) * 3600.0));
}

void RemoveBannerForXController::ActivateRemoveBannerForXOffer() {
  Debug::Log("REMOVE BANNER CONTROLLER - ACTIVATE REMOVE BANNER OFFER");
  if (!ShouldShowOffer() || !ShellLink::Get().HasDialogHub()) return;
  Debug::Log("REMOVE BANNER CONTROLLER - ACTIVATE DIALOG REMOVE BANNER");
  ShellLink::Get().ShowDialog(kOfferDialog);
}

ENGINE_REGISTER_TYPE(RemoveBannerForXController) {
  t.Field("removeAdsForXItem", &RemoveBannerForXController::removeAdsForXItem);
  t.Method("ShouldShowOffer", &RemoveBannerForXController::ShouldShowOffer);
  t.Method("IsRemoveBannerTimeLimitOver", &RemoveBannerForXController::IsRemoveBannerTimeLimitOver);
  t.Method("IsOfferEnabled", &RemoveBannerForXController::IsOfferEnabled);
  t.Method("IsVideoAvailable", &RemoveBannerForXController::IsVideoAvailable);
  t.Method("RemoveBanner", &RemoveBannerForXController::RemoveBanner);
  t.Method("StartTimeLimit", &RemoveBannerForXController::StartTimeLimit);
  t.Method("ActivateRemoveBannerForXOffer", &RemoveBannerForXController::ActivateRemoveBannerForXOffer);
}
