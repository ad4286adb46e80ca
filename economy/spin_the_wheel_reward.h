#pragma once

#include <vector>

#include "economy/rewardable_item.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rich_text.h"

// One sector label of the spin wheel: the kind icon and the amount of the sector's bundle.
class SpinTheWheelReward : public engine::Component {
  ENGINE_TYPE(SpinTheWheelReward, engine::Component)

 public:
  // The kind icons: 0 coins, 1 hints, 2 skips.
  std::vector<engine::Ref<engine::SceneObject>> rewards;
  engine::Ref<engine::RichText> amountText;

  // By the bundle's first entry: coins read like 250, hints and skips like X2. Another kind
  // throws std::out_of_range.
  void SetReward(Economy::Rewards::RewardableItem* item);
  // Shows the icon at `index` and hides the others.
  void SetRewardType(int index);
  void SetAmountText(int rewardAmount, bool showX);
};
