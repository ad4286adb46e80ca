#pragma once

#include <cstdint>

#include "economy/purchasable_item.h"
#include "economy/rewardable_item.h"
#include "economy/user_inventory.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace Economy {

// The one entry through which the game grants rewards and reads balances; raises the
// balance-changed event after it changes the wallet.
class EconomyManager : public engine::Component {
  ENGINE_TYPE(EconomyManager, engine::Component)

 public:
  static inline engine::Ref<EconomyManager> instance;
  // The balance-changed event; made anew when the manager wakes (earlier listeners are dropped).
  static inline engine::EventList<> refreshInventory;

  engine::Ref<Inventory::UserInventory> inventory;
  // Spent on the current level.
  int32_t numberOfMinigameSkipsOnLevel = 0;
  int32_t numberOfHintsOnLevel = 0;
  int32_t numberOfSkipsOnLevel = 0;

  void Awake() override;
  // Raises the balance-changed event once, so displays that registered show the balances.
  void Start() override;
  void OnDestroy() override;

  // Adds each entry of the bundle by its kind (each add saves the wallet), then raises the
  // balance-changed event. An entry of an unknown kind throws std::out_of_range; the entries
  // before it stay granted.
  void RewardItem(Rewards::RewardableItem* item);
  // Coins, paid hints or skips; 0 for every other item type.
  int GetBalance(Items::PurchasableItem::ItemType itemType) const;
  // Takes one skip from the wallet when it holds one, counting it on this level (as a minigame
  // skip too with `minigame`); without a skip nothing changes. The balance-changed event is not
  // raised.
  void SpendSkip(bool minigame);
  // Per-level reset of the spent counters (every level load).
  void Setup();
};

}  // namespace Economy
