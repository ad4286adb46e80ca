#include "services/in_game_ads_manager.h"

#include "engine/core/registration.h"

void InGameAdsManager::Awake() {
  if (!instance) instance = this;
}

void InGameAdsManager::OnDestroy() {
  if (instance == this) instance.reset();
}

void InGameAdsManager::EnableInGameAds(bool /*enable*/) {}

ENGINE_REGISTER_TYPE(InGameAdsManager) { t.Method("EnableInGameAds", &InGameAdsManager::EnableInGameAds); }
