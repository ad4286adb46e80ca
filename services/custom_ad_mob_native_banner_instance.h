#pragma once

#include "engine/core/registry.h"
#include "services/custom_ad_instance.h"

// A native banner unit's instance: the base behaviour only.
class CustomAdMobNativeBannerInstance : public Ads::AdInterfaces::CustomAdInstance {
  ENGINE_TYPE(CustomAdMobNativeBannerInstance, Ads::AdInterfaces::CustomAdInstance)
};
