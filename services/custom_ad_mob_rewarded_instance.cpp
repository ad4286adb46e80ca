/*
 * Runs a rewarded video's cycle: request, show, reward, close, next request. The per-frame poll
 * takes the network's flags and passes them to the ad unit, when there is one. didEarnReward links
 * the reward event to the check made after the close.
 */
#include "services/custom_ad_mob_rewarded_instance.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "services/ad_network.h"
#include "services/ad_unit_id.h"
#include "services/app_open_controller.h"

using engine::Debug;

void CustomAdMobRewardedInstance::Load(AdUnitId* unit) {
  CustomAdInstance::Load(unit);
  RequestRewardedAd();
}

void CustomAdMobRewardedInstance::Show() { Ads::AdNetwork::Get().Show(*this); }

void CustomAdMobRewardedInstance::RequestRewardedAd() { Ads::AdNetwork::Get().Request(*this); }

void CustomAdMobRewardedInstance::CheckIfEarnedReward() {
  // The unit hears only of an unfinished video here, since the reward itself was passed on in
  // Update. An earned reward just resets the flag, so that it cannot count for the next video.
  if (!didEarnReward) {
    if (AdUnitId* unit = adUnit.get()) unit->DidNotFinishVideo();
    return;
  }
  didEarnReward = false;
}

void CustomAdMobRewardedInstance::Update() {
  AdUnitId* unit = adUnit.get();
  if (Take(onAdLoadedBool)) {
    Debug::Log("HandleRewardedAdLoaded event received");
    AdLoaded();
    if (unit) unit->RewardedReady();
  }
  if (Take(onAdFailedToLoadBool)) Debug::Log("HandleRewardedAdFailedToLoad event received");
  if (Take(onAdOpeningBool)) {
    Debug::Log("HandleRewardedAdOpening event received");
    AppOpenController::skipNextAppOpenOnResume = true;
    AdShown();
    if (unit) unit->RewardedShown();
  }
  if (Take(onAdFailedToShowBool)) Debug::Log("HandleRewardedAdFailedToShow event received");
  // Taken before the close, so when both flags are set in one frame the reward is already noted.
  if (Take(onUserEarnedRewardBool)) {
    didEarnReward = true;
    Debug::Log("HandleRewardedAdRewarded event received");
    if (unit) unit->AdRewarded();
  }
  if (Take(onAdClosedBool)) {
    Debug::Log("HandleRewardedAdClosed event received");
    AdClosed();
    Invoke("RequestRewardedAd", 1);
    // The delay lets a reward that is polled shortly after the close still count.
    Invoke("CheckIfEarnedReward", 1);
  }
}

ENGINE_REGISTER_TYPE(CustomAdMobRewardedInstance) {
  t.Field("didEarnReward", &CustomAdMobRewardedInstance::didEarnReward);
  t.Method("RequestRewardedAd", &CustomAdMobRewardedInstance::RequestRewardedAd);
  t.Method("CheckIfEarnedReward", &CustomAdMobRewardedInstance::CheckIfEarnedReward);
}
