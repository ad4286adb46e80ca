#include "services/ads_manager.h"

#include "engine/core/registration.h"

void AdsManager::Awake() { instance = this; }

void AdsManager::OnDestroy() {
  if (instance == this) instance.reset();
}

void AdsManager::InitializeAll() {}

ENGINE_REGISTER_TYPE(AdsManager) { t.Method("InitializeAll", &AdsManager::InitializeAll); }
