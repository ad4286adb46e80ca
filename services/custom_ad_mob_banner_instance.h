#pragma once

#include <atomic>

#include "engine/core/registry.h"
#include "services/custom_ad_instance.h"

// A banner unit's instance: after a close its close button goes and a new banner is asked for.
class CustomAdMobBannerInstance : public Ads::AdInterfaces::CustomAdInstance {
  ENGINE_TYPE(CustomAdMobBannerInstance, Ads::AdInterfaces::CustomAdInstance)

 public:
  std::atomic<bool> onAdLoadedBool{false};
  std::atomic<bool> onAdFailedToLoadBool{false};
  std::atomic<bool> onAdOpenedBool{false};
  std::atomic<bool> onAdClosedBool{false};
  std::atomic<bool> onPaidBool{false};  // not read

  // The base load, then a request to the network.
  void Load(AdUnitId* unit) override;
  void Show() override;
  void Hide() override;
  void RequestBanner();
  // The network's loaded event.
  void HandleOnAdLoaded() { onAdLoadedBool = true; }
  void RemoveXButton();
  void Update() override;
};
