/*
 * Fills a sector label from the first entry of a bundle: the entry's kind picks both the icon and
 * the way the amount is written, and later entries don't appear on the label.
 */
#include "economy/spin_the_wheel_reward.h"

#include <stdexcept>
#include <string>

#include "economy/economy_ui.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"

using RewardKind = Economy::Rewards::RewardableItem::OneReward::ItemType;

void SpinTheWheelReward::SetReward(Economy::Rewards::RewardableItem* item) {
  if (!item) return;
  // Must come before front(), which is undefined on an empty vector; the label keeps its previous
  // icon and text.
  if (item->rewards.empty()) {
    engine::Debug::LogError("SpinTheWheelReward: the bundle " + item->name() + " has no entry to show");
    return;
  }
  const auto& first = item->rewards.front();
  switch (first.itemType) {
    case RewardKind::Coins:
      SetRewardType(0);
      SetAmountText(first.amount, false);
      break;
    case RewardKind::Hints:
      SetRewardType(1);
      SetAmountText(first.amount, true);
      break;
    case RewardKind::Skips:
      SetRewardType(2);
      SetAmountText(first.amount, true);
      break;
    // Thrown before either setter runs, so the label stays unchanged.
    default: throw std::out_of_range("itemType " + std::to_string(int(first.itemType)));
  }
}

void SpinTheWheelReward::SetRewardType(int index) {
  // An index that matches no icon hides them all.
  for (size_t i = 0; i < rewards.size(); ++i) economy_ui::SetShown(rewards[i], int(i) == index);
}

void SpinTheWheelReward::SetAmountText(int rewardAmount, bool showX) {
  // An amount of 3 gives "X3" with showX, else "3".
  economy_ui::SetText(amountText, (showX ? "X" : "") + std::to_string(rewardAmount));
}

ENGINE_REGISTER_TYPE(SpinTheWheelReward) {
  t.Field("rewards", &SpinTheWheelReward::rewards);
  t.Field("amountText", &SpinTheWheelReward::amountText);
  t.Method("SetReward", &SpinTheWheelReward::SetReward);
  t.Method("SetRewardType", &SpinTheWheelReward::SetRewardType);
}
