/*
 * Swaps this object for the skip button whenever it is enabled with a positive skip balance;
 * without an economy manager or skips, neither object changes.
 */
#include "level/minigame/skip_mini_game_fix.h"

#include "economy/economy_manager.h"
#include "engine/core/registration.h"

void SkipMiniGameFix::OnEnable() {
  const Economy::EconomyManager* economy = Economy::EconomyManager::instance.get();
  if (!economy || economy->GetBalance(Economy::Items::PurchasableItem::ItemType::Skips) <= 0) return;
  if (SkipMiniGameBtn) SkipMiniGameBtn->SetActive(true);
  gameObject().SetActive(false);
}

ENGINE_REGISTER_TYPE(SkipMiniGameFix) { t.Field("SkipMiniGameBtn", &SkipMiniGameFix::SkipMiniGameBtn); }
