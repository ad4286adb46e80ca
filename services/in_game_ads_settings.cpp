/*
 * Looks up the settings of one ad board by its id and converts the whole asset to and from JSON.
 * The registrations at the end name the fields of the asset and of its placement records. The
 * lookup reports an entry as it stands: neither PlacementEnabled nor the asset-wide switches
 * affect the result.
 */
#include "services/in_game_ads_settings.h"

#include "engine/core/registration.h"
#include "engine/data/json_records.h"

namespace Ads {

// The pointer leads into Placements, so it must not be kept across a change to that vector,
// LoadFromJson included. When two entries share an id, the later one is never returned.
const InGameAdsSettings::InGameAdsPlacementSettings* InGameAdsSettings::GetInGameAdsPlacementSettings(
    const std::string& id) const {
  // Without this test an entry whose PlacementID was left empty would match an empty id.
  if (id.empty()) return nullptr;
  for (const InGameAdsPlacementSettings& entry : Placements)
    if (entry.PlacementID == id) return &entry;
  return nullptr;
}

std::string InGameAdsSettings::GetJson() const { return engine::JsonRecords::ToJson(*this); }

void InGameAdsSettings::LoadFromJson(const std::string& json) { engine::JsonRecords::FromJsonOverwrite(json, *this); }

}  // namespace Ads

using Ads::InGameAdsSettings;

ENGINE_REGISTER_ENUM(Ads::InGameAdsSettings::InGameAdsNetworks,
                     {"Sayollo", InGameAdsSettings::InGameAdsNetworks::Sayollo},
                     {"AdInMo", InGameAdsSettings::InGameAdsNetworks::AdInMo})

ENGINE_REGISTER_TYPE(Ads::InGameAdsSettings::InGameAdsPlacementSettings) {
  using S = InGameAdsSettings::InGameAdsPlacementSettings;
  t.Field("PlacementName", &S::PlacementName);
  t.Field("PlacementLevel", &S::PlacementLevel);
  t.Field("PlacementID", &S::PlacementID);
  t.Field("Description", &S::Description);
  t.Field("PlacementEnabled", &S::PlacementEnabled);
  t.Field("PlacementDefaultNetwork", &S::PlacementDefaultNetwork);
}

ENGINE_REGISTER_TYPE(Ads::InGameAdsSettings) {
  t.Field("EnabledAll", &InGameAdsSettings::EnabledAll);
  t.Field("EnabledSayollo", &InGameAdsSettings::EnabledSayollo);
  t.Field("EnabledAdInMo", &InGameAdsSettings::EnabledAdInMo);
  t.Field("Placements", &InGameAdsSettings::Placements);
  t.Method("GetJson", &InGameAdsSettings::GetJson);
  t.Method("LoadFromJson", &InGameAdsSettings::LoadFromJson);
}
