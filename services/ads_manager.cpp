/*
 * Answers the game's requests for ads by location: it finds a placement of the right kind there
 * and lets it show one of its units. InitializeAllAds has to succeed first; until then the show
 * and availability calls end without an ad. A purchase, an unfinished tutorial or a timed banner
 * pause can also stop some kinds before a placement is searched. For rewarded videos the manager
 * remembers location and item at the request and reads them when the reward notice arrives. The
 * game screen's banner is shown or hidden by a separate check.
 */
#include "services/ads_manager.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "services/ad_network.h"
#include "services/audio_ads_manager.h"
#include "services/economy_link.h"
#include "services/firebase_custom_controller.h"
#include "services/game_services_controller.h"
#include "services/remove_banner_for_x_controller.h"
#include "services/shell_link.h"
#include "services/tutorial_link.h"

using engine::Debug;
using Location = AdPlacementSettings::Location;

namespace {

std::string LocationName(Location location) { return engine::EnumName(location); }

std::string WhiteLine(const std::string& text) { return "<color=white>" + text + "</color>"; }

constexpr const char* kInterstitialTutorialLine = "ADS MANAGER - INTERSTITIAL - TUTORIAL NOT FINISHED - HIDE";
constexpr const char* kRemovedLine = "Ads are removed due to purchase";
constexpr const char* kAvailablePrefix = "INTERSTITIAL ADS_INT ON START  IsInterstitialAvailable ";

}  // namespace

namespace Ads {

// The newest manager becomes the shared instance, even when another one exists.
AdsManager::AdsManager() { instance = this; }

void AdsManager::OnDestroy() {
  // Cleared only while it still points here, so the end of an older manager does not drop a newer
  // one.
  if (instance == this) instance.reset();
}

// Returns the first placement in list order that passes, or null. A failed test does not end the
// search: with two interstitial placements at LevelEnd, the second serves when the limits of the
// first refuse. The needs run from loose to strict: Location asks for place and kind, Enabled adds
// the flag, Limits asks CanShowAd, and LimitsAndReady also wants a loaded ad in the first unit.
AdPlacementSettings* AdsManager::Find(Kind kind, Location location, Needs needs) {
  for (const auto& ref : adPlacements) {
    AdPlacementSettings* p = ref.get();
    if (!p || p->location != location) continue;
    const bool ofKind = kind == Kind::Interstitial           ? p->IsInterstitial()
                        : kind == Kind::Rewarded             ? p->IsRewarded()
                        : kind == Kind::Banner               ? p->IsBanner()
                        : kind == Kind::RewardedInterstitial ? p->IsRewardedInterstitial()
                                                             : p->IsAppOpen();
    if (!ofKind) continue;
    if (needs == Needs::Enabled && !p->isEnabled) continue;
    // CanShowAd itself refuses a disabled placement, so the stricter needs do not test isEnabled
    // separately.
    if ((needs == Needs::Limits || needs == Needs::LimitsAndReady) && !p->CanShowAd()) continue;
    // Index 0 exists because a placement without units fails the kind tests above. The reference
    // stored there can still be empty, hence the test before HasAdReady.
    if (needs == Needs::LimitsAndReady && !(p->adUnitIds[0] && p->adUnitIds[0]->HasAdReady())) continue;
    return p;
  }
  return nullptr;
}

// Tells the audio ads that another ad takes over. The matching MoreImportantAdClosed is sent by
// AdUnitId::AdClosed.
void AdsManager::AudioInterrupt() {
  if (AudioAdsManager* audio = AudioAdsManager::instance.get()) audio->MoreImportantAdShown();
}

bool AdsManager::Removed(Location location) { return EconomyLink::Get().DidUserRemoveAds(location); }

// No controller counts as no pause, so banners stay allowed.
bool AdsManager::BannerOffWindowRunning() {
  RemoveBannerForXController* banner = RemoveBannerForXController::instance.get();
  return banner && !banner->IsRemoveBannerTimeLimitOver();
}

void AdsManager::ShowInterstitial(Location location) {
  if (!allAdsInitialized) {
    Debug::Log("INTERSTITIAL SHOWINTERSTITIAL NOT INITIALIZED ");
    return;
  }
  AudioInterrupt();
  if (Removed(location)) {
    Debug::Log(kRemovedLine);
    return;
  }
  if (TutorialLink::Get().IsTutorialUnfinished()) {
    Debug::Log(kInterstitialTutorialLine);
    return;
  }
  // Readiness is not demanded here: a placement with two units may fall back on the second, so
  // that decision is left to TryAndShowInterstitial.
  AdPlacementSettings* p = Find(Kind::Interstitial, location, Needs::Limits);
  if (!p) {
    Debug::Log("ADS MANAGER - CANNOT Show interstitial: " + LocationName(location) + " ");
    return;
  }
  Debug::Log("ADS MANAGER - Show interstitial: " + LocationName(location));
  // Set once a placement is found, so a refused request keeps the earlier location.
  currentLocation = location;
  ShowInterstitial(p);
}

// Runs the checks of ShowInterstitial without showing anything, and is stricter at the end: the
// first unit must have an ad loaded.
bool AdsManager::IsInterstitialAvailable(Location location) {
  if (!allAdsInitialized) {
    Debug::Log(std::string(kAvailablePrefix) + "ADS NOT INITIALIZED ");
    return false;
  }
  if (Removed(location)) {
    Debug::Log(std::string(kAvailablePrefix) + "ADS REMOVED BY PURCHASE ");
    return false;
  }
  if (TutorialLink::Get().IsTutorialUnfinished()) {
    Debug::Log(kInterstitialTutorialLine);
    return false;
  }
  const bool found = Find(Kind::Interstitial, location, Needs::LimitsAndReady);
  Debug::Log(std::string(kAvailablePrefix) + (found ? "TRUE " : "FALSE "));
  return found;
}

// Tells whether a video is offered at the location at all. Limits and loading are not looked at,
// so this can be true while IsRewardedVideoReady is false. The rewarded video calls do not ask
// about the purchase that removes ads.
bool AdsManager::IsRewardedVideoEnabled(Location location) {
  if (!allAdsInitialized) return false;
  const bool found = Find(Kind::Rewarded, location, Needs::Enabled);
  Debug::Log(WhiteLine(std::string("IS REWARDED VIDEO ENABLED : ") + (found ? "TRUE" : "FALSE")));
  return found;
}

bool AdsManager::IsRewardedVideoReady(Location location) {
  if (!allAdsInitialized) return false;
  const bool found = Find(Kind::Rewarded, location, Needs::LimitsAndReady);
  Debug::Log(WhiteLine(std::string("IS REWARDED VIDEO READY : ") + (found ? "TRUE" : "FALSE")));
  return found;
}

void AdsManager::PlayVideoForItem(engine::Asset* item, Location location) {
  if (!allAdsInitialized) return;
  Debug::Log("PlayVideoForItem: " + LocationName(location));
  // Location and item are stored before the show because the reward comes later, through
  // RewardVideoWatched, which takes no arguments. Both are replaced even when no placement is
  // found.
  currentLocation = location;
  tempItem = item;
  if (AdPlacementSettings* p = Find(Kind::Rewarded, location, Needs::Limits)) ShowVideo(p);
}

void AdsManager::ShowBanner(Location location) {
  Debug::Log(WhiteLine("Dialog ADS MANAGER - SHOW BANNER : " + LocationName(location)));
  // The first reason that holds is the one logged. The later ones are not evaluated, so the
  // purchase, pause and tutorial are not asked about before the ads are initialized.
  const char* stop = !allAdsInitialized               ? "NOT INITIALIZED"
                     : Removed(location)              ? "PURCHASE"
                     : BannerOffWindowRunning()       ? "VIDEO WATCHED"
                     : TutorialLink::Get().IsTutorialUnfinished() ? "TUTORIAL NOT FINISHED"
                                                      : nullptr;
  if (stop) {
    // The request ends here; nothing is hidden.
    Debug::Log(WhiteLine(std::string("Dialog ADS MANAGER - BANNER - ") + stop + " - HIDE"));
    return;
  }
  if (AdPlacementSettings* p = Find(Kind::Banner, location, Needs::Limits)) {
    Debug::Log(WhiteLine("Dialog ADS MANAGER - BANNER - SHOW BANNER"));
    ShowBanner(p);
  }
}

// A banner on screen must stay hideable after its placement was disabled or its limits began to
// refuse, so neither is tested here, and neither is initialization.
void AdsManager::HideBanner(Location location) {
  Debug::Log(WhiteLine("Dialog ADS MANAGER - HIDE BANNER LOCATION : " + LocationName(location)));
  if (AdPlacementSettings* p = Find(Kind::Banner, location, Needs::Location)) HideBanner(p);
}

bool AdsManager::IsRewardedInterstitialReady(Location location) {
  if (!allAdsInitialized) return false;
  if (Removed(location)) {
    Debug::Log(kRemovedLine);
    return false;
  }
  return Find(Kind::RewardedInterstitial, location, Needs::LimitsAndReady);
}

// The current location is left alone: the reward of this kind arrives through
// RewardedInterstitialWatched, which uses neither location nor item.
void AdsManager::ShowRewardedInterstitial(Location location) {
  if (!allAdsInitialized) return;
  AudioInterrupt();
  if (Removed(location)) {
    Debug::Log(kRemovedLine);
    return;
  }
  if (AdPlacementSettings* p = Find(Kind::RewardedInterstitial, location, Needs::LimitsAndReady))
    ShowRewardedInterstitial(p);
}

void AdsManager::ShowAppOpen(Location location) {
  if (!allAdsInitialized) return;
  if (Removed(location)) {
    Debug::Log(kRemovedLine);
    return;
  }
  if (AdPlacementSettings* p = Find(Kind::AppOpen, location, Needs::LimitsAndReady)) ShowAppOpen(p);
}

// The purchase is not looked at here; ShowAppOpen asks about it before showing.
bool AdsManager::IsAppOpenAvailable(Location location) {
  if (!allAdsInitialized) return false;
  const bool found = Find(Kind::AppOpen, location, Needs::LimitsAndReady);
  if (found) Debug::Log("APP OPEN IsAppOpenAvailable TRUE ");
  return found;
}

// Reloads the first unit of all app open placements at the location, not just of the first
// placement, and without asking limits, since loading shows nothing. LoadAd ignores units that are
// disabled or have no instance yet.
void AdsManager::RequestAppOpen(Location location) {
  for (const auto& ref : adPlacements) {
    AdPlacementSettings* p = ref.get();
    if (p && p->location == location && p->IsAppOpen() && p->adUnitIds[0]) p->adUnitIds[0]->LoadAd();
  }
}

// Takes the first placement at the location whatever its kind, so where kinds share a location the
// order of adPlacements decides. With no placement there, the answer is the current time, meaning
// no wait.
engine::DateTime AdsManager::GetNextAvailableTime(Location location) {
  for (const auto& ref : adPlacements)
    if (ref && ref->location == location) return ref->GetNextAvailableTime();
  return engine::DateTime::Now();
}

void AdsManager::ShowInterstitial(AdPlacementSettings* placement) {
  if (!allAdsInitialized) {
    Debug::Log("Ads NOT INITIALIZED");
    return;
  }
  // A null placement is reported as not shown, just like one whose units could not show.
  Debug::Log(placement && placement->TryAndShowInterstitial() ? "INTERSTITIAL SHOWN" : "INTERSTITIAL NOT SHOWN");
}

void AdsManager::ShowVideo(AdPlacementSettings* placement) {
  if (!allAdsInitialized || !placement) return;
  // Comes after the checks, so a call that ends there leaves the audio ads alone.
  AudioInterrupt();
  placement->TryAndShowRewarded();
}

void AdsManager::ShowBanner(AdPlacementSettings* placement) {
  if (allAdsInitialized && placement) placement->TryAndShowBanner();
}

void AdsManager::HideBanner(AdPlacementSettings* placement) {
  if (placement) placement->HideBanner();
}

void AdsManager::ShowRewardedInterstitial(AdPlacementSettings* placement) {
  if (placement) placement->TryAndShowRewardedInterstitial();
}

void AdsManager::ShowAppOpen(AdPlacementSettings* placement) {
  if (placement) placement->TryAndShowAppOpen();
}

// Keeps at most one delayed check waiting. A new call cancels the old one and restarts the wait:
// delayed calls at 0 and 0.6 seconds give a single check at 1.6. An immediate call cancels it too,
// so no leftover check follows.
void AdsManager::CheckBanner(bool immediately) {
  StopRoutine(pendingBannerCheck);
  pendingBannerCheck = {};
  if (immediately) {
    BannerCheckMethod();
    return;
  }
  pendingBannerCheck = StartRoutine(DelayedBannerCheck());
}

// The game's state is read after the wait, so what counts is where the game is a second later, not
// where it was when the check was asked for.
engine::Routine AdsManager::DelayedBannerCheck() {
  co_await engine::WaitForSecondsRealtime(1);
  Debug::Log("ADS MANAGER - CHECK BANNER AFTER A SECOND");
  BannerCheckMethod();
}

// Shows the banner when a dialog hub exists, the game is in play and loading is not active;
// otherwise hides it. The show still goes through the stops in ShowBanner, so this is a request
// and not a guarantee.
void AdsManager::BannerCheckMethod() {
  const ShellLink& shell = ShellLink::Get();
  if (shell.HasDialogHub() && shell.IsInGamePlay() && !shell.loadingActive()) {
    Debug::Log(WhiteLine("ADS MANAGER - CHECK BANNER - IS IN GAMEPLAY - TRUE - SHOW"));
    ShowBanner(Location::GameScreen);
  } else {
    Debug::Log(WhiteLine("ADS MANAGER - CHECK BANNER - IS IN GAMEPLAY - FALSE - HIDE"));
    HideBanner(Location::GameScreen);
  }
}

// Advances the counters that the level frame limits compare with, for placements of any kind and
// location. A show later resets the counter of its own placement.
void AdsManager::LevelDone() {
  for (const auto& p : adPlacements)
    if (p) p->LevelDone();
}

// Pays out for the location and item remembered last. The services notice and the counter come
// before the choice of reward, so a video counts even when its location has none.
void AdsManager::RewardVideoWatched() {
  if (GameServicesController* services = GameServicesController::instance.get()) services->RewardedVideoWatched();
  engine::Preferences::SetInt(kVideosWatchedKey, engine::Preferences::GetInt(kVideosWatchedKey) + 1);
  EconomyLink& economy = EconomyLink::Get();
  // The item is held by reference, so it can be null here. That is logged and nothing is bought,
  // but the caller carries on.
  auto purchased = [&] {
    if (engine::Asset* item = tempItem.get())
      economy.ItemPurchased(item);
    else
      Debug::LogError("AdsManager: the video watched at " + LocationName(currentLocation) + " was for no item; nothing is granted");
  };
  switch (currentLocation) {
    case Location::LevelEnd:
      // At the level end the remembered item decides: the Hints type gives a free hint, any other
      // answer doubles the reward.
      if (economy.ItemTypeOf(tempItem.get()) == EconomyLink::ItemType::Hints)
        ShellLink::Get().FreeHintReward();
      else
        ShellLink::Get().DoubleReward();
      break;
    case Location::SpinAgain:
      if (economy.IsSpinDialogActive())
        economy.VideoWatchedForSpinAgain();
      else
        Debug::Log("Greska: nije aktivan spin ekran");
      break;
    case Location::ShopItemCoins:
    case Location::ShopItemHints:
    case Location::ShopItemSkips:
    case Location::BckupRVOffer: purchased(); break;
    case Location::RemoveAdsForXHours:
      Debug::Log("REWARDED VIDEO WATCHED TO TURN OFF BANNER");
      purchased();
      break;
    case Location::NonWatchers:
      Debug::Log("NON WATCHER -> WATCHED REWARDED VIDEO");
      purchased();
      break;
    default:
      // No reward belongs to this location; the game goes on.
      Debug::LogError("AdsManager: a rewarded video watched at " + LocationName(currentLocation) + " has no reward");
      // Returns instead of breaking, so a location without a reward does not write the first-video
      // key below.
      return;
  }
  // Written once: the test looks for the key and not its text, so later videos leave the entry
  // alone. This is also reached when a branch above granted nothing, as with an inactive spin
  // dialog.
  if (!engine::Preferences::HasKey(kFirstVideoKey)) engine::Preferences::SetString(kFirstVideoKey, "asasa");
}

void AdsManager::RewardedInterstitialWatched() { ShellLink::Get().RewardedInterstitialReward(); }

// The outside services start through their own component; without it there is a warning and the
// game goes on.
void AdsManager::InitializeAll() {
  if (FirebaseCustomController* services = FirebaseCustomController::instance.get())
    services->FirebaseInit();
  else
    Debug::LogWarning("AdsManager.InitializeAll: no outside-services component; nothing is started");
}

void AdsManager::InitializeAllAds() {
  // Once the ads are initialized the network is not started again. A failed start leaves the flag
  // down and the units without instances, so a later call can try again.
  if (allAdsInitialized || !AdNetwork::Get().Start()) return;
  allAdsInitialized = true;
  for (const auto& unit : adUnits)
    if (unit) unit->InitializeAd();
}

}  // namespace Ads

ENGINE_REGISTER_TYPE(Ads::AdsManager) {
  using Ads::AdsManager;
  t.Field("adPlacements", &AdsManager::adPlacements);
  t.Field("adUnits", &AdsManager::adUnits);
  t.Field("allAdsInitialized", &AdsManager::allAdsInitialized);
  t.Field("currentLocation", &AdsManager::currentLocation);
  t.Method("InitializeAll", &AdsManager::InitializeAll);
  t.Method("InitializeAllAds", &AdsManager::InitializeAllAds);
  t.Method("RewardVideoWatched", &AdsManager::RewardVideoWatched);
  t.Method("RewardedInterstitialWatched", &AdsManager::RewardedInterstitialWatched);
  t.Method("CheckBanner", &AdsManager::CheckBanner);
  t.Method("BannerCheckMethod", &AdsManager::BannerCheckMethod);
  t.Method("LevelDone", &AdsManager::LevelDone);
  // These three names are overloaded for a location and for a placement. The cast picks the
  // location form; without it the member pointer would be ambiguous.
  t.Method("ShowInterstitial", static_cast<void (AdsManager::*)(Location)>(&AdsManager::ShowInterstitial));
  t.Method("ShowBanner", static_cast<void (AdsManager::*)(Location)>(&AdsManager::ShowBanner));
  t.Method("HideBanner", static_cast<void (AdsManager::*)(Location)>(&AdsManager::HideBanner));
  t.Method("RequestAppOpen", &AdsManager::RequestAppOpen);
}
