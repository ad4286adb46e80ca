#include "economy/economy_manager.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/registration.h"

namespace Economy {

using Items::PurchasableItem;
using Rewards::RewardableItem;

void EconomyManager::Awake() {
  instance = this;
  refreshInventory = engine::EventList<>();
}

void EconomyManager::Start() { refreshInventory.Invoke(); }

void EconomyManager::OnDestroy() {
  if (instance == this) instance.reset();
}

void EconomyManager::RewardItem(RewardableItem* item) {
  if (!item) {
    engine::Debug::LogError("EconomyManager.RewardItem: no reward bundle");
    return;
  }
  Inventory::UserInventory& wallet = *inventory;
  for (const RewardableItem::OneReward& reward : item->rewards) {
    switch (reward.itemType) {
      case RewardableItem::OneReward::ItemType::Skips: wallet.AddSkips(reward.amount); break;
      case RewardableItem::OneReward::ItemType::Hints: wallet.AddHints(reward.amount); break;
      case RewardableItem::OneReward::ItemType::Coins: wallet.AddCoins(reward.amount); break;
      default: throw std::out_of_range("itemType");
    }
  }
  refreshInventory.Invoke();
}

int EconomyManager::GetBalance(PurchasableItem::ItemType itemType) const {
  const Inventory::UserInventory& wallet = *inventory;
  switch (itemType) {
    case PurchasableItem::ItemType::Coins: return wallet.coinsBalance;
    case PurchasableItem::ItemType::Hints: return wallet.hintsBalance;
    case PurchasableItem::ItemType::Skips: return wallet.skipsBalance;
    default: return 0;
  }
}

void EconomyManager::SpendSkip(bool minigame) {
  Inventory::UserInventory& wallet = *inventory;
  if (wallet.skipsBalance < 1) return;
  wallet.AddSkips(-1);
  if (minigame) ++numberOfMinigameSkipsOnLevel;
  ++numberOfSkipsOnLevel;
}

void EconomyManager::Setup() {
  numberOfMinigameSkipsOnLevel = 0;
  numberOfHintsOnLevel = 0;
  numberOfSkipsOnLevel = 0;
}

}  // namespace Economy

using Economy::EconomyManager;

ENGINE_REGISTER_TYPE(Economy::EconomyManager) {
  t.Field("inventory", &EconomyManager::inventory);
  t.Field("numberOfMinigameSkipsOnLevel", &EconomyManager::numberOfMinigameSkipsOnLevel);
  t.Field("numberOfHintsOnLevel", &EconomyManager::numberOfHintsOnLevel);
  t.Field("numberOfSkipsOnLevel", &EconomyManager::numberOfSkipsOnLevel);
  t.Method("RewardItem", &EconomyManager::RewardItem);
  t.Method("GetBalance", &EconomyManager::GetBalance);
  t.Method("SpendSkip", &EconomyManager::SpendSkip);
  t.Method("Setup", &EconomyManager::Setup);
}
