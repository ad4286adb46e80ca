/*
 * Passes an app-open unit's load and show on to the ad network; the base load runs before the
 * request, so the unit is marked not ready before a new ad is asked for.
 */
#include "services/custom_ad_mob_app_open_instance.h"

#include "engine/core/registration.h"
#include "services/ad_network.h"

void CustomAdMobAppOpenInstance::Load(AdUnitId* unit) {
  CustomAdInstance::Load(unit);
  RequestAppOpen();
}

void CustomAdMobAppOpenInstance::Show() { Ads::AdNetwork::Get().Show(*this); }

void CustomAdMobAppOpenInstance::RequestAppOpen() { Ads::AdNetwork::Get().Request(*this); }

ENGINE_REGISTER_TYPE(CustomAdMobAppOpenInstance) {
  t.Method("RequestAppOpen", &CustomAdMobAppOpenInstance::RequestAppOpen);
  t.Method("IsAdAvailable", &CustomAdMobAppOpenInstance::IsAdAvailable);
}
