#pragma once

#include "engine/core/registry.h"
#include "services/custom_ad_instance.h"

// A rewarded interstitial unit's instance.
class CustomAdMobRewardedInterstitialInstance : public Ads::AdInterfaces::CustomAdInstance {
  ENGINE_TYPE(CustomAdMobRewardedInterstitialInstance, Ads::AdInterfaces::CustomAdInstance)

 public:
  // The base load, then a request to the network.
  void Load(AdUnitId* unit) override;
  void Show() override;
  void RequestRewardedInterstitialAd();
};
