#pragma once

#include <cstdint>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

class AdPlacementSettings;
namespace Ads::AdInterfaces {
class CustomAdInstance;
}

// One ad of one network and one kind. At run time it may own an instance component that talks to
// the network; it is ready while enabled and an ad is loaded.
class AdUnitId : public engine::Asset {
  ENGINE_TYPE(AdUnitId, engine::Asset)

 public:
  // Stored in authored data by number: never reorder.
  enum class AdProvider : int32_t { AdMob = 0, Anzu = 1, Adverty = 2, AdInMo = 3, AdMix = 4 };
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
  // Not read.
  std::string uniqueId;
  bool isEnabled = false;
  bool isReady = false;
  bool isNative = false;
  AdProvider adProvider = AdProvider::AdMob;
  AdType adType = AdType::Interstitial;
  // The network's identifiers of the unit (configuration).
  std::string adUnitIdAndroid;
  std::string adUnitIdIos;
  // Run time: the instance and its object, made by InitializeAd; the placement of the last show.
  engine::Ref<Ads::AdInterfaces::CustomAdInstance> customAdInstance;
  engine::Ref<engine::SceneObject> adInstanceObject;
  engine::Ref<AdPlacementSettings> currentPlacementSettings;

  // Makes the instance object ("adInstanceObject" + the type's name) with the instance of the
  // type, then loads. A disabled unit does nothing.
  void InitializeAd();
  void LoadAd();
  void ShowAd(AdPlacementSettings* temPlacementSettings);
  void HideAd();
  bool HasAdReady() const { return isEnabled && isReady; }

  // Notices from the instance.
  void AdShown() { isReady = false; }
  // Records the show on the placement of the last show (the close is its time).
  void AdClosed();
  void AdClicked() {}
  void AdRewarded();
  void AdRewardedInterstitial();
  void RewardedReady() {}
  void RewardedShown() {}
  void DidNotFinishVideo() {}

  // The asset's fields as JSON, and their overwrite from JSON (remote-configuration hooks).
  std::string GetJson() const;
  void LoadFromJson(const std::string& json);
};
