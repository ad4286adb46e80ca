#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/platform/date_time.h"
#include "services/ad_placement_settings.h"
#include "services/ad_unit_id.h"

namespace Ads {

// The one door through which the game asks for ads, each by location: it picks the authored
// placement of the kind whose limits allow (and whose first unit is ready where asked), applies
// the game's own gates (not initialised, ads removed by a purchase, the level's tutorial not
// finished, a banner-off window) and routes a watched video's reward to whoever asked for it.
// Nothing here starts an ad network: until one starts, every gated operation stops at its first
// gate.
class AdsManager : public engine::Component {
  ENGINE_TYPE(AdsManager, engine::Component)

 public:
  static constexpr const char* kVideosWatchedKey = "total_videos_watched";
  static constexpr const char* kFirstVideoKey = "first_time_video_log";

  static inline engine::Ref<AdsManager> instance;

  // Searched in list order.
  std::vector<engine::Ref<AdPlacementSettings>> adPlacements;
  // The units an ad network that starts initialises.
  std::vector<engine::Ref<AdUnitId>> adUnits;
  bool allAdsInitialized = false;
  // The shop item (may be none) and the location of the last rewarded video asked for; read when
  // its reward arrives.
  engine::Ref<engine::Asset> tempItem;
  AdPlacementSettings::Location currentLocation = AdPlacementSettings::Location::Start;
  // The delayed banner check, if one is pending.
  engine::RoutineHandle pendingBannerCheck;

  AdsManager();
  void OnDestroy() override;

  // ---- by location ----
  virtual void ShowInterstitial(AdPlacementSettings::Location location);
  bool IsInterstitialAvailable(AdPlacementSettings::Location location);
  virtual bool IsRewardedVideoEnabled(AdPlacementSettings::Location location);
  virtual bool IsRewardedVideoReady(AdPlacementSettings::Location location);
  // Remembers the item and the location for the reward, then shows the video.
  virtual void PlayVideoForItem(engine::Asset* item, AdPlacementSettings::Location location);
  void ShowBanner(AdPlacementSettings::Location location);
  virtual void HideBanner(AdPlacementSettings::Location location);
  virtual bool IsRewardedInterstitialReady(AdPlacementSettings::Location location);
  virtual void ShowRewardedInterstitial(AdPlacementSettings::Location location);
  void ShowAppOpen(AdPlacementSettings::Location location);
  bool IsAppOpenAvailable(AdPlacementSettings::Location location);
  // Loads the first unit of every app-open placement at the location.
  void RequestAppOpen(AdPlacementSettings::Location location);
  engine::DateTime GetNextAvailableTime(AdPlacementSettings::Location location);

  // ---- by placement ----
  void ShowInterstitial(AdPlacementSettings* placement);
  void ShowVideo(AdPlacementSettings* placement);
  void ShowBanner(AdPlacementSettings* placement);
  void HideBanner(AdPlacementSettings* placement);
  void ShowRewardedInterstitial(AdPlacementSettings* placement);
  void ShowAppOpen(AdPlacementSettings* placement);

  // The game-screen banner follows the screens: shown while the gameplay screen is the only one
  // and no level loads, else hidden; at once, or 1 s of real time later (a newer request replaces
  // a pending one).
  virtual void CheckBanner(bool immediately);
  void BannerCheckMethod();
  void LevelDone();

  // A rewarded video was watched to the end: counted and routed by `currentLocation`.
  void RewardVideoWatched();
  void RewardedInterstitialWatched();

  // The outside-services start-up (once per launch however often it is called).
  virtual void InitializeAll();
  // Starts the ad network; when it starts, the ads are initialised and every unit too.
  void InitializeAllAds();
  void InitializeAds() {}
  void InterstitialClicked() {}

 private:
  enum class Kind { Interstitial, Rewarded, Banner, RewardedInterstitial, AppOpen };
  enum class Needs { Location, Enabled, Limits, LimitsAndReady };
  AdPlacementSettings* Find(Kind kind, AdPlacementSettings::Location location, Needs needs);
  // A full-screen ad is about to show over a playing audio ad.
  static void AudioInterrupt();
  static bool Removed(AdPlacementSettings::Location location);
  static bool BannerOffWindowRunning();
  engine::Routine DelayedBannerCheck();
};

}  // namespace Ads

// The facade is used by this name across the game.
using Ads::AdsManager;
