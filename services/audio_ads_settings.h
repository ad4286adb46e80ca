#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/registry.h"

namespace Ads {

// Switches the audio ads on and off, as a whole and per radio (by placement id).
class AudioAdsSettings : public engine::Asset {
  ENGINE_TYPE(AudioAdsSettings, engine::Asset)

 public:
  struct AudioAdsPlacementSettings {
    ENGINE_RECORD(AudioAdsPlacementSettings)
    std::string PlacementID;
    std::string PlacementLevel;
    std::string Description;
    bool PlacementEnabled = false;
  };

  bool EnabledAudioAds = true;
  std::vector<AudioAdsPlacementSettings> Placements;

  // The first entry of the id (compared by bytes); none for an empty id.
  const AudioAdsPlacementSettings* GetAudioAdsPlacementSettings(const std::string& id) const;
  std::string GetJson() const;
  void LoadFromJson(const std::string& json);
};

}  // namespace Ads
