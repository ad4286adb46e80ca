#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/registry.h"

namespace Ads {

// Switches the in-scene ad networks and single ad boards on and off (by placement id). Not read
// by the game: no in-scene network is part of it.
class InGameAdsSettings : public engine::Asset {
  ENGINE_TYPE(InGameAdsSettings, engine::Asset)

 public:
  // Stored in authored data by number: never reorder.
  enum class InGameAdsNetworks : int32_t { Sayollo = 0, AdInMo = 1 };

  struct InGameAdsPlacementSettings {
    ENGINE_RECORD(InGameAdsPlacementSettings)
    std::string PlacementName;
    std::string PlacementLevel;
    std::string PlacementID;
    std::string Description;
    bool PlacementEnabled = false;
    InGameAdsNetworks PlacementDefaultNetwork = InGameAdsNetworks::Sayollo;
  };

  bool EnabledAll = true;
  bool EnabledSayollo = true;
  bool EnabledAdInMo = true;
  std::vector<InGameAdsPlacementSettings> Placements;

  // The first entry of the id (compared by bytes); none for an empty id.
  const InGameAdsPlacementSettings* GetInGameAdsPlacementSettings(const std::string& id) const;
  std::string GetJson() const;
  void LoadFromJson(const std::string& json);
};

}  // namespace Ads
