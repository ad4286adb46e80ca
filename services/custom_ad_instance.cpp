/*
 * Keeps the ready state of one ad unit in step with the events of its ad. Load binds the unit,
 * AdLoaded marks it ready, and AdShown clears the mark; closing and clicking are passed on to the
 * unit. PollShownAdFlags turns atomic flags into these calls, and without a unit the event methods
 * do nothing.
 */
#include "services/custom_ad_instance.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "services/ad_unit_id.h"
#include "services/app_open_controller.h"

namespace Ads::AdInterfaces {

// The unit counts as not ready until AdLoaded arrives. Null detaches the present unit.
void CustomAdInstance::Load(AdUnitId* unit) {
  if (unit) unit->isReady = false;
  adUnit = unit;
}

void CustomAdInstance::AdLoaded() {
  AdUnitId* unit = adUnit.get();
  if (!unit) return;
  engine::Debug::Log("ad loaded " + unit->remoteConfigId);
  unit->isReady = true;
}

void CustomAdInstance::AdShown() {
  if (AdUnitId* unit = adUnit.get()) unit->isReady = false;
}

void CustomAdInstance::AdClosed() {
  if (AdUnitId* unit = adUnit.get()) unit->AdClosed();
}

void CustomAdInstance::AdClicked() {
  if (AdUnitId* unit = adUnit.get()) unit->AdClicked();
}

// The order matters: when loaded and opened are both set in one poll, AdShown runs last and the
// unit ends up not ready. True is returned only when a close was handled.
bool CustomAdInstance::PollShownAdFlags(std::atomic<bool>& loaded, std::atomic<bool>& failed,
                                        std::atomic<bool>& opened, std::atomic<bool>& closed, bool opensLeaveTheApp) {
  if (Take(loaded)) {
    engine::Debug::Log("HandleAdLoaded event received");
    AdLoaded();
  }
  if (Take(failed)) engine::Debug::Log("HandleFailedToReceiveAd event received  ");
  if (Take(opened)) {
    engine::Debug::Log("HandleAdOpened event received");
    if (opensLeaveTheApp) AppOpenController::skipNextAppOpenOnResume = true;
    AdShown();
  }
  if (!Take(closed)) return false;
  engine::Debug::Log("HandleAdClosed event received");
  AdClosed();
  return true;
}

}  // namespace Ads::AdInterfaces

ENGINE_REGISTER_TYPE(Ads::AdInterfaces::CustomAdInstance) {
  t.Field("adUnit", &Ads::AdInterfaces::CustomAdInstance::adUnit);
  t.Method("Show", &Ads::AdInterfaces::CustomAdInstance::Show);
  t.Method("Hide", &Ads::AdInterfaces::CustomAdInstance::Hide);
  t.Method("AdLoaded", &Ads::AdInterfaces::CustomAdInstance::AdLoaded);
  t.Method("AdShown", &Ads::AdInterfaces::CustomAdInstance::AdShown);
  t.Method("AdClosed", &Ads::AdInterfaces::CustomAdInstance::AdClosed);
  t.Method("AdClicked", &Ads::AdInterfaces::CustomAdInstance::AdClicked);
}
