#pragma once

#include <atomic>

#include "engine/core/registry.h"
#include "services/custom_ad_instance.h"

namespace Ads::AdInterfaces {

// An interstitial unit's instance.
class CustomAdMobInterstitialInstance : public CustomAdInstance {
  ENGINE_TYPE(CustomAdMobInterstitialInstance, CustomAdInstance)

 public:
  std::atomic<bool> onAdLoadedBool{false};
  std::atomic<bool> onAdFailedToLoadBool{false};
  std::atomic<bool> onAdOpenedBool{false};
  std::atomic<bool> onAdClosedBool{false};
  std::atomic<bool> onPaidBool{false};  // not read

  // The base load, then a request to the network.
  void Load(AdUnitId* unit) override;
  void Show() override;
  void RequestInterstitial();
  void Update() override;
};

}  // namespace Ads::AdInterfaces
