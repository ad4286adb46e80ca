#pragma once

#include "economy/rewardable_item.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rich_text.h"

// The reward dialog: shows the bundle of the dialog payload (granted before it opened).
class RewardDialog : public engine::Component {
  ENGINE_TYPE(RewardDialog, engine::Component)

 public:
  // Its children: the pictures of coins 0, hints 1 and skips 2.
  engine::Ref<engine::SceneObject> rewardHolder;
  engine::Ref<engine::RichText> rewardAmountText;
  // True while the dialog is open.
  static inline bool isEnabled = false;

  void OnEnable() override;
  void OnDisable() override;

  void SetUpReward(Economy::Rewards::RewardableItem* rewardableItem);
  void CollectButton();
  void BackButton() { CollectButton(); }

 private:
  engine::ListenerId backListener_ = 0;
};
