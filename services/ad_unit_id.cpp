/*
 * Turns an ad unit's settings into a live instance component and passes traffic both ways.
 * InitializeAd comes first: it makes the instance for the unit's type and requests an ad. Loading,
 * showing and hiding then go to that instance, and are ignored while the unit is disabled or has
 * none. In the other direction, the unit forwards a close to the placement that last showed it and
 * to the audio ads manager, and a reward to the ads manager.
 */
#include "services/ad_unit_id.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "engine/data/json_records.h"
#include "services/ad_placement_settings.h"
#include "services/ads_manager.h"
#include "services/audio_ads_manager.h"
#include "services/custom_ad_mob_app_open_instance.h"
#include "services/custom_ad_mob_banner_instance.h"
#include "services/custom_ad_mob_interstitial_instance.h"
#include "services/custom_ad_mob_native_banner_instance.h"
#include "services/custom_ad_mob_native_interstitial_instance.h"
#include "services/custom_ad_mob_rewarded_instance.h"
#include "services/custom_ad_mob_rewarded_interstitial_instance.h"

using Ads::AdInterfaces::CustomAdInstance;

void AdUnitId::InitializeAd() {
  if (!isEnabled) {
    engine::Debug::Log("ad unit inactive");
    return;
  }
  // The type's registered name completes the object's name, so Banner gives
  // "adInstanceObjectBanner". Each call makes a new object and points the unit at it.
  engine::SceneObject* object = engine::Engine::get().scene().CreateObject("adInstanceObject" + engine::EnumName(adType));
  adInstanceObject = object;
  CustomAdInstance* instance = nullptr;
  switch (adType) {
    case AdType::Interstitial: instance = object->AddComponent<Ads::AdInterfaces::CustomAdMobInterstitialInstance>(); break;
    case AdType::NativeInterstitial: instance = object->AddComponent<CustomAdMobNativeInterstitialInstance>(); break;
    case AdType::RewardedInterstitial: instance = object->AddComponent<CustomAdMobRewardedInterstitialInstance>(); break;
    case AdType::RewardedVideo: instance = object->AddComponent<CustomAdMobRewardedInstance>(); break;
    case AdType::Banner: instance = object->AddComponent<CustomAdMobBannerInstance>(); break;
    case AdType::NativeBanner: instance = object->AddComponent<CustomAdMobNativeBannerInstance>(); break;
    case AdType::AppOpen: instance = object->AddComponent<CustomAdMobAppOpenInstance>(); break;
    // This type has no instance component. The object exists, customAdInstance stays empty, and
    // the LoadAd below does nothing.
    case AdType::InGameAdd: break;
    // The type can be filled from stored numbers, so a value outside the enum can arrive here.
    default: throw std::out_of_range("adType " + std::to_string(int(adType)));
  }
  customAdInstance = instance;
  LoadAd();
}

// The instance receives the unit itself, which gives it the way back for its later notices.
void AdUnitId::LoadAd() {
  if (CustomAdInstance* instance = customAdInstance.get(); isEnabled && instance) instance->Load(this);
}

// Readiness is not tested here; that is up to the caller, through HasAdReady.
void AdUnitId::ShowAd(AdPlacementSettings* temPlacementSettings) {
  CustomAdInstance* instance = customAdInstance.get();
  if (!isEnabled || !instance) return;
  // Set before Show, so that a close reported by the instance finds this placement. A refused show
  // has returned already and leaves the previous placement in the field.
  currentPlacementSettings = temPlacementSettings;
  instance->Show();
}

void AdUnitId::HideAd() {
  if (CustomAdInstance* instance = customAdInstance.get(); isEnabled && instance) instance->Hide();
}

// Ends what ShowAd began: the time goes to the placement remembered there, and with no such
// placement none is recorded. The audio ads manager is told last, as the counterpart of the notice
// that AdsManager sends before a show.
void AdUnitId::AdClosed() {
  if (AdPlacementSettings* placement = currentPlacementSettings.get()) placement->DidShowAd();
  if (AudioAdsManager* audio = AudioAdsManager::instance.get()) audio->MoreImportantAdClosed();
}

// No location or item travels with the notice. AdsManager uses what it remembered when the video
// was asked for; without a live manager nothing happens.
void AdUnitId::AdRewarded() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->RewardVideoWatched();
}

void AdUnitId::AdRewardedInterstitial() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->RewardedInterstitialWatched();
}

std::string AdUnitId::GetJson() const { return engine::JsonRecords::ToJson(*this); }

void AdUnitId::LoadFromJson(const std::string& json) {
  // Logged before the overwrite, so the line carries the id the unit had until now.
  engine::Debug::Log("Loading to :" + remoteConfigId + " \n" + json);
  engine::JsonRecords::FromJsonOverwrite(json, *this);
}

// Changing a name in the AdType table below also changes the names of the instance objects, which
// are built from it.
ENGINE_REGISTER_ENUM(AdUnitId::AdProvider, {"AdMob", AdUnitId::AdProvider::AdMob},
                     {"Anzu", AdUnitId::AdProvider::Anzu}, {"Adverty", AdUnitId::AdProvider::Adverty},
                     {"AdInMo", AdUnitId::AdProvider::AdInMo}, {"AdMix", AdUnitId::AdProvider::AdMix})

ENGINE_REGISTER_ENUM(AdUnitId::AdType, {"Interstitial", AdUnitId::AdType::Interstitial},
                     {"NativeInterstitial", AdUnitId::AdType::NativeInterstitial},
                     {"RewardedInterstitial", AdUnitId::AdType::RewardedInterstitial},
                     {"RewardedVideo", AdUnitId::AdType::RewardedVideo}, {"Banner", AdUnitId::AdType::Banner},
                     {"NativeBanner", AdUnitId::AdType::NativeBanner}, {"AppOpen", AdUnitId::AdType::AppOpen},
                     {"InGameAdd", AdUnitId::AdType::InGameAdd})

ENGINE_REGISTER_TYPE(AdUnitId) {
  // The instance, its object and the placement of the last show are not registered: they are
  // run-time state set by InitializeAd and ShowAd, not settings.
  t.Field("remoteConfigId", &AdUnitId::remoteConfigId);
  t.Field("uniqueId", &AdUnitId::uniqueId);
  t.Field("isEnabled", &AdUnitId::isEnabled);
  t.Field("isReady", &AdUnitId::isReady);
  t.Field("isNative", &AdUnitId::isNative);
  t.Field("adProvider", &AdUnitId::adProvider);
  t.Field("adType", &AdUnitId::adType);
  t.Field("adUnitIdAndroid", &AdUnitId::adUnitIdAndroid);
  t.Field("adUnitIdIos", &AdUnitId::adUnitIdIos);
  t.Method("InitializeAd", &AdUnitId::InitializeAd);
  t.Method("LoadAd", &AdUnitId::LoadAd);
  t.Method("HideAd", &AdUnitId::HideAd);
  t.Method("HasAdReady", &AdUnitId::HasAdReady);
  t.Method("GetJson", &AdUnitId::GetJson);
  t.Method("LoadFromJson", &AdUnitId::LoadFromJson);
}
