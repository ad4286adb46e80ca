#include "services/firebase_custom_controller.h"

#include "economy/economy_manager.h"
#include "economy/offer_controller.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "services/ads_manager.h"
#include "shell/level_order.h"

void FirebaseCustomController::Awake() {
  initialized = false;
  instance = this;
}

void FirebaseCustomController::Start() {
  if (AdsManager* ads = AdsManager::instance.get())
    ads->InitializeAll();
  else
    FirebaseInit();
}

void FirebaseCustomController::OnDestroy() {
  if (instance == this) instance.reset();
}

void FirebaseCustomController::FirebaseInit() {
  if (!initialized) RemoteConfigFetchFailed();
}

void FirebaseCustomController::RemoteConfigFetchFailed() {
  if (!engine::Preferences::HasKey(kLevelOrderFetchedKey))
    if (LevelOrder* order = LevelOrder::instance.get()) order->FetchLevelOrderFailed();
  Economy::EconomyManager* economy = Economy::EconomyManager::instance.get();
  if (economy && economy->inventory)
    economy->inventory->LoadInventory();
  else
    engine::Debug::LogError("FirebaseCustomController: no economy manager with a wallet; the wallet is not loaded");
  if (SpecialOfferController* offers = SpecialOfferController::instance.get()) offers->SetUpSpecialOffer();
  initialized = true;
}

ENGINE_REGISTER_TYPE(FirebaseCustomController) {
  t.Field("userInventoryDefaultsJson", &FirebaseCustomController::userInventoryDefaultsJson);
  t.Field("initialized", &FirebaseCustomController::initialized);
  t.Method("FirebaseInit", &FirebaseCustomController::FirebaseInit);
  t.Method("InitializeFirebase", &FirebaseCustomController::InitializeFirebase);
  t.Method("RemoteConfigFetchFailed", &FirebaseCustomController::RemoteConfigFetchFailed);
}
