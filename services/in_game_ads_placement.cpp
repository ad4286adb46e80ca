/*
 * Switches the objects of one ad board on and off and makes the board known to the manager. On
 * enable the board first hides both alternatives and then registers its game object; from then on
 * the manager's refresh reaches it through GetConfig. Both alternatives share GeneralExtras, so
 * the order of the two Enable calls matters when their arguments differ.
 */
#include "services/in_game_ads_placement.h"

#include "engine/core/registration.h"
#include "services/in_game_ads_manager.h"

namespace {
void SetAllActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
  // Empty references are skipped, so a list may have gaps.
  for (const auto& o : objects)
    if (o) o->SetActive(active);
}
}  // namespace

void InGameAdsPlacement::OnEnable() {
  EnableSayollo(false);
  EnableAdInMo(false);
  RegisterToManager();
}

void InGameAdsPlacement::RegisterToManager() {
  // Without a manager nothing is recorded, and later refreshes do not reach this board until it
  // registers again.
  if (InGameAdsManager* manager = InGameAdsManager::instance.get()) manager->RegisterPlacement(&gameObject());
}

void InGameAdsPlacement::EnableSayollo(bool enable) {
  if (SayoloPlacement) SayoloPlacement->SetActive(enable);
  SetAllActive(GeneralExtras, enable);
  SetAllActive(SayolloExtras, enable);
}

// Also sets GeneralExtras, so the later of the two calls decides them: EnableSayollo(true)
// followed by EnableAdInMo(false) leaves the general extras hidden.
void InGameAdsPlacement::EnableAdInMo(bool enable) {
  if (AdInMoPlacement) AdInMoPlacement->SetActive(enable);
  SetAllActive(GeneralExtras, enable);
  SetAllActive(AdInMoExtras, enable);
}

void InGameAdsPlacement::EnablePlacements(bool enable) {
  EnableSayollo(enable);
  EnableAdInMo(enable);
}

void InGameAdsPlacement::GetConfig() {
  // With no manager the board keeps its present state, whereas OnEnable hides both alternatives in
  // either case.
  if (!InGameAdsManager::instance) return;
  EnableSayollo(false);
  EnableAdInMo(false);
}

ENGINE_REGISTER_TYPE(InGameAdsPlacement) {
  t.Field("SayoloPlacement", &InGameAdsPlacement::SayoloPlacement);
  t.Field("AdInMoPlacement", &InGameAdsPlacement::AdInMoPlacement);
  t.Field("SayolloExtras", &InGameAdsPlacement::SayolloExtras);
  t.Field("AdInMoExtras", &InGameAdsPlacement::AdInMoExtras);
  t.Field("GeneralExtras", &InGameAdsPlacement::GeneralExtras);
  t.Field("InGameAdsPlacementID", &InGameAdsPlacement::InGameAdsPlacementID);
  t.Method("RegisterToManager", &InGameAdsPlacement::RegisterToManager);
  t.Method("EnableSayollo", &InGameAdsPlacement::EnableSayollo);
  t.Method("EnableAdInMo", &InGameAdsPlacement::EnableAdInMo);
  t.Method("EnablePlacements", &InGameAdsPlacement::EnablePlacements);
  t.Method("GetConfig", &InGameAdsPlacement::GetConfig);
  t.Method("Refresh", &InGameAdsPlacement::Refresh);
}
