/*
 * Runs the launch work of the outside services. Start hands over to AdsManager when the scene has
 * one and otherwise calls FirebaseInit itself. FirebaseInit goes on to RemoteConfigFetchFailed
 * only while initialized is false. That method does the steps in a fixed order and sets the flag
 * at the end, so later callers find the work done.
 */
#include "services/firebase_custom_controller.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "services/ads_manager.h"
#include "services/audio_ads_manager.h"
#include "services/economy_link.h"
#include "services/in_game_ads_manager.h"
#include "services/shell_link.h"

namespace Firebase {

void FirebaseCustomController::Awake() {
  if (silenceInfoLinesAtWake) engine::Debug::SetInfoEnabled(false);
  // The flag is also a registered field, so it is cleared here: a true value from authored data
  // would make FirebaseInit skip the start-up.
  initialized = false;
  instance = this;
}

void FirebaseCustomController::Start() {
  if (AdsManager* ads = AdsManager::instance.get())
    ads->InitializeAll();
  else
    FirebaseInit();
}

void FirebaseCustomController::Update() {
  initializeFirebaseRemoteConfig = false;
  fetchDataAsync = false;
  fetchRemoteConfigData = false;
}

void FirebaseCustomController::OnDestroy() {
  if (instance == this) instance.reset();
}

void FirebaseCustomController::FirebaseInit() {
  if (!initialized) RemoteConfigFetchFailed();
}

// Has no guard of its own, so a direct call repeats the steps. The flag turns true after the last
// one; code called from within the steps still sees it false.
void FirebaseCustomController::RemoteConfigFetchFailed() {
  // With the key present the && stops early and the shell is not asked at all. A failure here or
  // in the wallet step is logged and the remaining steps still run.
  if (!engine::Preferences::HasKey(kLevelOrderFetchedKey) && !ShellLink::Get().FetchLevelOrderFailed())
    engine::Debug::LogWarning("FirebaseCustomController: no level order; the play list is not rebuilt");
  if (!EconomyLink::Get().LoadInventory())
    engine::Debug::LogError("FirebaseCustomController: no economy manager with a wallet; the wallet is not loaded");
  // The three managers are optional in a scene; an absent one is skipped without a log line.
  if (InGameAdsManager* boards = InGameAdsManager::instance.get()) boards->InitAll();
  if (AudioAdsManager* radios = AudioAdsManager::instance.get()) radios->InitAll();
  if (AdsManager* ads = AdsManager::instance.get()) ads->InitializeAllAds();
  EconomyLink::Get().SetUpSpecialOffer();
  initialized = true;
}

}  // namespace Firebase

ENGINE_REGISTER_TYPE(Firebase::FirebaseCustomController) {
  using Firebase::FirebaseCustomController;
  t.Field("firebaseVersionName", &FirebaseCustomController::firebaseVersionName);
  t.Field("remoteDataFetched", &FirebaseCustomController::remoteDataFetched);
  t.Field("userInventoryDefaultsJson", &FirebaseCustomController::userInventoryDefaultsJson);
  t.Field("purchasableItems", &FirebaseCustomController::purchasableItems);
  t.Field("rewardableItems", &FirebaseCustomController::rewardableItems);
  t.Field("adUnits", &FirebaseCustomController::adUnits);
  t.Field("adPlacementSettings", &FirebaseCustomController::adPlacementSettings);
  t.Field("initialized", &FirebaseCustomController::initialized);
  t.Method("FirebaseInit", &FirebaseCustomController::FirebaseInit);
  t.Method("InitializeFirebase", &FirebaseCustomController::InitializeFirebase);
  t.Method("RemoteConfigFetchFailed", &FirebaseCustomController::RemoteConfigFetchFailed);
}
