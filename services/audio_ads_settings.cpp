/*
 * Looks up a radio's entry by id and converts the whole settings object to and from JSON.
 */
#include "services/audio_ads_settings.h"

#include "engine/core/registration.h"
#include "engine/data/json_records.h"

namespace Ads {

const AudioAdsSettings::AudioAdsPlacementSettings* AudioAdsSettings::GetAudioAdsPlacementSettings(
    const std::string& id) const {
  // Keeps a radio without an id from matching an entry whose PlacementID is also empty.
  if (id.empty()) return nullptr;
  // With duplicate ids the first entry wins. The returned pointer leads into Placements, so it
  // must not be kept across a change to that vector.
  for (const AudioAdsPlacementSettings& entry : Placements)
    if (entry.PlacementID == id) return &entry;
  return nullptr;
}

std::string AudioAdsSettings::GetJson() const { return engine::JsonRecords::ToJson(*this); }

// Overwrites this object in place, so look entries up again afterwards.
void AudioAdsSettings::LoadFromJson(const std::string& json) { engine::JsonRecords::FromJsonOverwrite(json, *this); }

}  // namespace Ads

using Ads::AudioAdsSettings;

ENGINE_REGISTER_TYPE(Ads::AudioAdsSettings::AudioAdsPlacementSettings) {
  using S = AudioAdsSettings::AudioAdsPlacementSettings;
  t.Field("PlacementID", &S::PlacementID);
  t.Field("PlacementLevel", &S::PlacementLevel);
  t.Field("Description", &S::Description);
  t.Field("PlacementEnabled", &S::PlacementEnabled);
}

ENGINE_REGISTER_TYPE(Ads::AudioAdsSettings) {
  t.Field("EnabledAudioAds", &AudioAdsSettings::EnabledAudioAds);
  t.Field("Placements", &AudioAdsSettings::Placements);
  t.Method("GetJson", &AudioAdsSettings::GetJson);
  t.Method("LoadFromJson", &AudioAdsSettings::LoadFromJson);
}
