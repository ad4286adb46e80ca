#pragma once

#include "engine/core/registry.h"
#include "services/custom_ad_instance.h"

// A native interstitial unit's instance: the base behaviour only.
class CustomAdMobNativeInterstitialInstance : public Ads::AdInterfaces::CustomAdInstance {
  ENGINE_TYPE(CustomAdMobNativeInterstitialInstance, Ads::AdInterfaces::CustomAdInstance)
};
