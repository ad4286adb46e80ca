#pragma once

#include <atomic>

#include "engine/core/registry.h"
#include "services/custom_ad_instance.h"

// A rewarded video unit's instance: the reward is routed when the network reports it, whatever
// happens at the close.
class CustomAdMobRewardedInstance : public Ads::AdInterfaces::CustomAdInstance {
  ENGINE_TYPE(CustomAdMobRewardedInstance, Ads::AdInterfaces::CustomAdInstance)

 public:
  std::atomic<bool> onAdLoadedBool{false};
  std::atomic<bool> onAdFailedToLoadBool{false};
  std::atomic<bool> onAdOpeningBool{false};
  std::atomic<bool> onAdFailedToShowBool{false};
  std::atomic<bool> onUserEarnedRewardBool{false};
  std::atomic<bool> onAdClosedBool{false};
  std::atomic<bool> onPaidBool{false};  // not read
  bool didEarnReward = false;

  // The base load, then a request to the network.
  void Load(AdUnitId* unit) override;
  void Show() override;
  void RequestRewardedAd();
  // A second after a close: tells the unit when the video was not watched to the end.
  void CheckIfEarnedReward();
  void Update() override;
};
