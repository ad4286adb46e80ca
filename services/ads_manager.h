#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "services/ad_placement_settings.h"

namespace Economy::Items {
class PurchasableItem;
}

// The ad placements and the entry of the outside-services start-up. No ad network is part of
// this build: the ads are never initialised, so no video is shown and no banner appears.
class AdsManager : public engine::Component {
  ENGINE_TYPE(AdsManager, engine::Component)

 public:
  static inline engine::Ref<AdsManager> instance;

  // The ad network is ready to show ads.
  bool initialized = false;
  // The last rewarded-video request, read when its reward arrives.
  engine::Ref<Economy::Items::PurchasableItem> tempItem;
  AdPlacementSettings::Location currentLocation = AdPlacementSettings::Location::Start;

  void Awake() override;
  void OnDestroy() override;

  // Runs the outside-services start-up; it does its work once per launch however often this is
  // called.
  virtual void InitializeAll();
  // While initialised: remembers the item (may be none) and the location for the reward and shows
  // the rewarded video of the first placement of `location` that may show one.
  virtual void PlayVideoForItem(Economy::Items::PurchasableItem* item, AdPlacementSettings::Location location);
  // A rewarded video was watched: counts it and hands the remembered item on by the location.
  void RewardVideoWatched();
  void RewardedInterstitialWatched() {}
  // False while not initialised.
  virtual bool IsRewardedVideoEnabled(AdPlacementSettings::Location location);
  virtual bool IsRewardedVideoReady(AdPlacementSettings::Location location);
  // Interstitials: nothing while not initialised or when the user removed ads.
  virtual bool IsRewardedInterstitialReady();
  virtual void ShowRewardedInterstitial(AdPlacementSettings::Location location);
  virtual void ShowInterstitial(AdPlacementSettings::Location location);
  virtual void HideBanner(AdPlacementSettings::Location location);
  // Decides whether the game-screen banner shows (`immediately`: now, else a moment later).
  virtual void CheckBanner(bool immediately);
};
