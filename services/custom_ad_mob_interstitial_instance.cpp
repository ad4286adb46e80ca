/*
 * Requests and shows interstitials through the ad network and lets the shared poll handle their
 * events.
 */
#include "services/custom_ad_mob_interstitial_instance.h"

#include "engine/core/registration.h"
#include "services/ad_network.h"

namespace Ads::AdInterfaces {

void CustomAdMobInterstitialInstance::Load(AdUnitId* unit) {
  CustomAdInstance::Load(unit);
  RequestInterstitial();
}

void CustomAdMobInterstitialInstance::Show() { AdNetwork::Get().Show(*this); }

void CustomAdMobInterstitialInstance::RequestInterstitial() { AdNetwork::Get().Request(*this); }

void CustomAdMobInterstitialInstance::Update() {
  // True makes an opened interstitial skip the next app-open ad. The poll's result is dropped, so
  // a close asks for no new ad here.
  PollShownAdFlags(onAdLoadedBool, onAdFailedToLoadBool, onAdOpenedBool, onAdClosedBool, true);
}

}  // namespace Ads::AdInterfaces

ENGINE_REGISTER_TYPE(Ads::AdInterfaces::CustomAdMobInterstitialInstance) {
  t.Method("RequestInterstitial", &Ads::AdInterfaces::CustomAdMobInterstitialInstance::RequestInterstitial);
}
