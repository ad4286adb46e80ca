#pragma once

#include <atomic>

#include "engine/core/registry.h"
#include "engine/platform/date_time.h"
#include "services/custom_ad_instance.h"

// An app-open unit's instance. No flag of it is read.
class CustomAdMobAppOpenInstance : public Ads::AdInterfaces::CustomAdInstance {
  ENGINE_TYPE(CustomAdMobAppOpenInstance, Ads::AdInterfaces::CustomAdInstance)

 public:
  bool isShowingAd = false;
  engine::DateTime loadTime;
  std::atomic<bool> onAdOpenedBool{false};
  std::atomic<bool> onPaidBool{false};
  std::atomic<bool> didDismissFullScreenContent{false};
  std::atomic<bool> failedToPresentFullScreenContent{false};
  std::atomic<bool> didPresentFullScreenContent{false};

  // The base load, then a request to the network.
  void Load(AdUnitId* unit) override;
  void Show() override;
  void RequestAppOpen();
  bool IsAdAvailable() const { return false; }
};
