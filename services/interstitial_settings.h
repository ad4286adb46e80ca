#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/registry.h"

namespace Ads {

// Seconds between two interstitials per location (or one limit for all), in real time since the
// application started.
class InterstitialSettings : public engine::Asset {
  ENGINE_TYPE(InterstitialSettings, engine::Asset)

 public:
  // Stored in authored data by number: never reorder.
  enum class InterstitialLocation : int32_t { All = 0, SessionStart = 1, GameOver = 2 };

  struct InterstitialLocationSettings {
    ENGINE_RECORD(InterstitialLocationSettings)
    InterstitialLocation location = InterstitialLocation::All;
    int32_t secondsLimit = 60;
    float realTimeOfShown = -1000;
  };

  bool isLimitForAllActive = false;
  std::vector<InterstitialLocationSettings> locations;

  bool IsInterstitialAvailable(InterstitialLocation loc);
  // True when the location has no entry, or its limit has passed since its last interstitial.
  bool CheckInterstitialLocation(InterstitialLocation loc);
  void InterstitialShown(InterstitialLocation loc);
  static std::string GetEventNameForLocation(InterstitialLocation loc);
  void LoadFromJson(const std::string& json);

 private:
  InterstitialLocationSettings* Entry(InterstitialLocation loc);
};

}  // namespace Ads
