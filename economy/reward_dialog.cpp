/*
 * Shows the first reward of the bundle held in Constants while the dialog is enabled, and closes
 * the dialog through a close event.
 */
#include "economy/reward_dialog.h"

#include "economy/economy_ui.h"
#include "engine/core/registration.h"
#include "shell/constants.h"

void RewardDialog::OnEnable() {
  isEnabled = true;
  // The flag and the listener are set before the bundle is looked up: with no bundle the dialog
  // asks to be closed at once, and OnDisable must then find both in place to undo them.
  backListener_ = economy_ui::ListenToBackKey(this, [this] { BackButton(); });
  if (Economy::Rewards::RewardableItem* bundle = Constants::rewardableItemStatic.get())
    SetUpReward(bundle);
  else
    CollectButton();
}

void RewardDialog::OnDisable() {
  isEnabled = false;
  economy_ui::StopListeningToBackKey(backListener_);
}

void RewardDialog::SetUpReward(Economy::Rewards::RewardableItem* rewardableItem) {
  if (rewardableItem) economy_ui::ShowFirstReward(economy_ui::Holder(rewardHolder), rewardAmountText, *rewardableItem);
}

void RewardDialog::CollectButton() { economy_ui::RaiseClose(DialogIDs::RewardDialog); }

ENGINE_REGISTER_TYPE(RewardDialog) {
  t.Field("rewardHolder", &RewardDialog::rewardHolder);
  t.Field("rewardAmountText", &RewardDialog::rewardAmountText);
  t.Method("SetUpReward", &RewardDialog::SetUpReward);
  t.Method("CollectButton", &RewardDialog::CollectButton);
  t.Method("BackButton", &RewardDialog::BackButton);
}
