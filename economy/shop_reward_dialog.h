#pragma once

#include "economy/purchasable_item.h"
#include "economy/rewardable_item.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rich_text.h"

// The purchase dialog: shows the bundle or the bought item of the dialog payload. What it shows
// was granted before it opened; closing it ends a special-offer purchase and goes on from where
// the offer was opened.
class ShopRewardDialog : public engine::Component {
  ENGINE_TYPE(ShopRewardDialog, engine::Component)

 public:
  // Its children: the pictures of coins 0, hints 1, skips 2 and a special offer 3.
  engine::Ref<engine::SceneObject> rewardHolder;
  engine::Ref<engine::RichText> rewardAmountText;
  // The three parts of the special-offer picture with their amounts.
  engine::Ref<engine::SceneObject> rewardHolder_special_coins;
  engine::Ref<engine::RichText> rewardAmountSpecialCoinsText;
  engine::Ref<engine::SceneObject> rewardHolder_special_hints;
  engine::Ref<engine::RichText> rewardAmountSpecialHintsText;
  engine::Ref<engine::SceneObject> rewardHolder_special_skips;
  engine::Ref<engine::RichText> rewardAmountSpecialSkipsText;
  // True while the dialog is open.
  static inline bool isEnabled = false;

  void OnEnable() override;
  void OnDisable() override;

  // The first entry of the bundle.
  void SetUpReward(Economy::Rewards::RewardableItem* rewardableItem);
  // The item's amount, or a special offer's rewards; another type throws std::out_of_range.
  void SetUpPurchase(Economy::Items::PurchasableItem* item);
  void CollectButton();
  // The back key: collects, unless the daily-or-spin reward dialog is open above.
  void BackButton();

 private:
  engine::ListenerId backListener_ = 0;
};
