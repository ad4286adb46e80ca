#pragma once

#include "economy/rewardable_item.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rich_text.h"

// The collect dialog of the spin wheel: shows the bundle the wheel has just granted (the dialog
// payload) and leads back.
class DailyorSpinRewardDialog : public engine::Component {
  ENGINE_TYPE(DailyorSpinRewardDialog, engine::Component)

 public:
  // Its children are the kind icons: 0 coins, 1 hints, 2 skips.
  engine::Ref<engine::SceneObject> rewardHolder;
  engine::Ref<engine::RichText> rewardAmountText;
  // True while the dialog is open; dialogs under it leave the back key to it.
  static inline bool isEnabled = false;

  // Shows the payload's bundle, or closes at once without one.
  void OnEnable() override;
  void OnDisable() override;

  void SetUpReward(Economy::Rewards::RewardableItem* item);
  // The reward is already granted: closes, and with the wheel time-locked the wheel too, back to
  // the main menu.
  void CollectButton();
  // The back key.
  void BackButton();

 private:
  engine::ListenerId backListener_ = 0;
};
