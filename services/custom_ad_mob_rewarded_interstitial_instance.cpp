/*
 * Sends a rewarded interstitial's requests and shows to the ad network; it adds no event flags or
 * poll of its own, so nothing here reacts to a reward or a close.
 */
#include "services/custom_ad_mob_rewarded_interstitial_instance.h"

#include "engine/core/registration.h"
#include "services/ad_network.h"

void CustomAdMobRewardedInterstitialInstance::Load(AdUnitId* unit) {
  CustomAdInstance::Load(unit);
  RequestRewardedInterstitialAd();
}

void CustomAdMobRewardedInterstitialInstance::Show() { Ads::AdNetwork::Get().Show(*this); }

void CustomAdMobRewardedInterstitialInstance::RequestRewardedInterstitialAd() { Ads::AdNetwork::Get().Request(*this); }

ENGINE_REGISTER_TYPE(CustomAdMobRewardedInterstitialInstance) {
  t.Method("RequestRewardedInterstitialAd", &CustomAdMobRewardedInterstitialInstance::RequestRewardedInterstitialAd);
}
