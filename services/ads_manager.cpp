#include "services/ads_manager.h"

#include <stdexcept>
#include <string>

#include "economy/economy_manager.h"
#include "economy/purchasable_item.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "economy/spin_the_wheel_dialog.h"
#include "services/firebase_custom_controller.h"
#include "shell/level_done_dialog.h"

using Location = AdPlacementSettings::Location;

void AdsManager::Awake() { instance = this; }

void AdsManager::OnDestroy() {
  if (instance == this) instance.reset();
}

void AdsManager::InitializeAll() {
  if (FirebaseCustomController* services = FirebaseCustomController::instance.get())
    services->FirebaseInit();
  else
    engine::Debug::LogWarning("AdsManager.InitializeAll: no outside-services component; nothing is started");
}

void AdsManager::PlayVideoForItem(Economy::Items::PurchasableItem* item, Location location) {
  if (!initialized) return;
  tempItem = item;
  currentLocation = location;
}

void AdsManager::RewardVideoWatched() {
  engine::Preferences::SetInt("total_videos_watched", engine::Preferences::GetInt("total_videos_watched") + 1);
  Economy::EconomyManager* economy = Economy::EconomyManager::instance.get();
  auto purchased = [&] {
    if (economy)
      economy->ItemPurchased(tempItem.get());
    else
      engine::Debug::LogError("AdsManager: no economy manager; the watched video grants nothing");
  };
  switch (currentLocation) {
    case Location::LevelEnd:
      if (LevelDoneDialog* done = LevelDoneDialog::instance.get()) {
        if (tempItem && tempItem->itemType == Economy::Items::PurchasableItem::ItemType::Hints)
          done->FreeHintReward();
        else
          done->DoubleReward();
      }
      break;
    case Location::SpinAgain:
      if (SpinTheWheelDialog* wheel = SpinTheWheelDialog::instance.get(); wheel && wheel->dialogActive)
        wheel->VideoWatchedForSpinAgain();
      else
        engine::Debug::Log("Greska: nije aktivan spin ekran");
      break;
    case Location::ShopItemCoins:
    case Location::ShopItemHints:
    case Location::ShopItemSkips:
    case Location::BckupRVOffer: purchased(); break;
    case Location::RemoveAdsForXHours:
      engine::Debug::Log("REWARDED VIDEO WATCHED TO TURN OFF BANNER");
      purchased();
      break;
    case Location::NonWatchers:
      engine::Debug::Log("NON WATCHER -> WATCHED REWARDED VIDEO");
      purchased();
      break;
    default: throw std::out_of_range("currentLocation " + std::to_string(int(currentLocation)));
  }
}

// No rewarded placement is part of this build: none is enabled or ready, initialised or not.
bool AdsManager::IsRewardedVideoEnabled(Location /*location*/) { return false; }

bool AdsManager::IsRewardedVideoReady(Location /*location*/) { return false; }

// No interstitial placement is part of this build either.
bool AdsManager::IsRewardedInterstitialReady() { return false; }

void AdsManager::ShowRewardedInterstitial(Location /*location*/) {}

void AdsManager::ShowInterstitial(Location /*location*/) {}

void AdsManager::HideBanner(Location /*location*/) {}

void AdsManager::CheckBanner(bool /*immediately*/) {}

ENGINE_REGISTER_TYPE(AdsManager) {
  t.Field("initialized", &AdsManager::initialized);
  t.Field("currentLocation", &AdsManager::currentLocation);
  t.Method("InitializeAll", &AdsManager::InitializeAll);
  t.Method("RewardVideoWatched", &AdsManager::RewardVideoWatched);
  t.Method("CheckBanner", &AdsManager::CheckBanner);
}
