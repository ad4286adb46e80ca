#pragma once

#include <cstdint>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/registry.h"

// One ad unit of the ad services.
class AdUnitId : public engine::Asset {
  ENGINE_TYPE(AdUnitId, engine::Asset)

 public:
  // Stored in authored data by number: never reorder.
  enum class AdType : int32_t {
    Interstitial = 0,
    NativeInterstitial = 1,
    RewardedInterstitial = 2,
    RewardedVideo = 3,
    Banner = 4,
    NativeBanner = 5,
    AppOpen = 6,
    InGameAdd = 7,
  };

  std::string remoteConfigId;
  AdType adType = AdType::Interstitial;
};
