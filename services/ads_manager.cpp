#include "services/ads_manager.h"

#include "engine/core/registration.h"

void AdsManager::Awake() { instance = this; }

void AdsManager::OnDestroy() {
  if (instance == this) instance.reset();
}

void AdsManager::InitializeAll() {}

// No ad network is part of this build: the ads never become initialised.
void AdsManager::PlayVideoForItem(Economy::Items::PurchasableItem* /*item*/, AdPlacementSettings::Location /*location*/) {}

ENGINE_REGISTER_TYPE(AdsManager) { t.Method("InitializeAll", &AdsManager::InitializeAll); }
