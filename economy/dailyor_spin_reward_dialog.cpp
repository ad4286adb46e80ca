/*
 * Shows the reward bundle left in Constants::rewardableItemStatic and leads back on collect or the
 * back key. The payload is read once, in OnEnable, so it must be set before the dialog is shown.
 * The back-key listener lives from OnEnable to OnDisable.
 */
#include "economy/dailyor_spin_reward_dialog.h"

#include "economy/economy_ui.h"
#include "economy/spin_the_wheel_controller.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "shell/constants.h"

void DailyorSpinRewardDialog::OnEnable() {
  isEnabled = true;
  backListener_ = economy_ui::ListenToBackKey(this, [this] { BackButton(); });
  // The flag and the listener are set before this check, so that a close raised from here, which
  // may disable the dialog at once, finds both in place and OnDisable undoes them.
  if (Economy::Rewards::RewardableItem* item = Constants::rewardableItemStatic.get())
    SetUpReward(item);
  else
    economy_ui::RaiseClose(DialogIDs::SpinCollectRewardDialog);
}

void DailyorSpinRewardDialog::OnDisable() {
  isEnabled = false;
  economy_ui::StopListeningToBackKey(backListener_);
}

void DailyorSpinRewardDialog::SetUpReward(Economy::Rewards::RewardableItem* item) {
  if (item) economy_ui::ShowFirstReward(economy_ui::Holder(rewardHolder), rewardAmountText, *item);
}

void DailyorSpinRewardDialog::CollectButton() {
  const SpinTheWheelController* controller = SpinTheWheelController::instance.get();
  // Without a controller the wheel counts as not locked, and only this dialog closes.
  if (controller && controller->wheelState == SpinTheWheelController::WheelState::TimeLocked) {
    engine::Debug::Log("Daily Spin Reward Dialog TIME LOCKED");
    economy_ui::RaiseClose(DialogIDs::SpinCollectRewardDialog);
    economy_ui::RaiseClose(DialogIDs::SpinTheWheelDialog);
    economy_ui::RaiseShow(DialogIDs::MainMenu);
  } else {
    engine::Debug::Log("Daily Spin Reward Dialog ELSE");
    economy_ui::RaiseClose(DialogIDs::SpinCollectRewardDialog);
  }
}

void DailyorSpinRewardDialog::BackButton() { CollectButton(); }

ENGINE_REGISTER_TYPE(DailyorSpinRewardDialog) {
  t.Field("rewardHolder", &DailyorSpinRewardDialog::rewardHolder);
  t.Field("rewardAmountText", &DailyorSpinRewardDialog::rewardAmountText);
  t.Method("SetUpReward", &DailyorSpinRewardDialog::SetUpReward);
  t.Method("CollectButton", &DailyorSpinRewardDialog::CollectButton);
  t.Method("BackButton", &DailyorSpinRewardDialog::BackButton);
}
