/*
 * Fills the reward dialog from the manager's bundle whenever it is enabled and reports the
 * player's answer through one flag on the manager. Enabling starts listening to the back key, then
 * either shows the bundle's first entry or asks the shell to close the dialog. Both buttons end in
 * the same close request, and disabling undoes the listening.
 */
#include "services/audio_ad_dialog.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "services/audio_ads_manager.h"
#include "services/economy_link.h"
#include "services/shell_link.h"

void AudioAdDialog::OnEnable() {
  isEnabled = true;
  // Stored before the reward is read, because the steps below may ask for a close and OnDisable
  // needs this id.
  backListener_ = ShellLink::Get().ListenToBackKey(this, [this] { BackButton(); });
  if (const AudioAdsManager* manager = AudioAdsManager::instance.get())
    SetUpReward(manager->audioAdsReward.get());
  else
    ShellLink::Get().CloseDialog(kDialogId);
}

void AudioAdDialog::OnDisable() {
  ShellLink::Get().HideBlur();
  isEnabled = false;
  ShellLink::Get().StopListeningToBackKey(backListener_);
}

void AudioAdDialog::SetUpReward(const engine::Asset* item) {
  // The icons keep their state between openings, so all go off first; otherwise a new item type
  // could leave two lit.
  if (engine::SceneObject* holder = rewardHolder.get())
    for (int i = 0; i < holder->transform().childCount(); ++i) holder->transform().GetChild(i)->gameObject().SetActive(false);
  const std::optional<std::vector<EconomyLink::Reward>> rewards = EconomyLink::Get().RewardsOf(item);
  if (!rewards || rewards->empty()) {
    engine::Debug::LogError("AudioAdDialog: the audio-ad reward is " + std::string(rewards ? "empty" : "missing") +
                            "; the dialog closes");
    ShellLink::Get().CloseDialog(kDialogId);
    return;
  }
  const EconomyLink::Reward& first = rewards->front();
  const std::string amount = std::to_string(first.amount);
  if (rewardAmountText) rewardAmountText->SetText(amount);
  // The item type picks both the unit and the icon's child index: type 1 with amount 3 gives "3
  // hints" and lights child 1.
  const char* unit = first.itemType == 0 ? " coins" : first.itemType == 1 ? " hints" : first.itemType == 2 ? " skip" : nullptr;
  if (!unit) {
    engine::Debug::LogError("AudioAdDialog: the audio-ad reward has the unknown item type " +
                            std::to_string(first.itemType) + "; no icon is shown");
    return;
  }
  // The type is 0 to 2 here; the count check covers a holder with fewer children.
  if (engine::SceneObject* holder = rewardHolder.get(); holder && first.itemType < holder->transform().childCount())
    holder->transform().GetChild(first.itemType)->gameObject().SetActive(true);
  if (listenToAdText) listenToAdText->SetText("Listen to a short ad to get " + amount + unit);
}

void AudioAdDialog::BackButton() { ShellLink::Get().CloseDialog(kDialogId); }

void AudioAdDialog::CollectButton() {
  if (AudioAdsManager* manager = AudioAdsManager::instance.get()) manager->audioAdsClickedOnLevel = true;
  ShellLink::Get().CloseDialog(kDialogId);
}

ENGINE_REGISTER_TYPE(AudioAdDialog) {
  t.Field("rewardHolder", &AudioAdDialog::rewardHolder);
  t.Field("rewardAmountText", &AudioAdDialog::rewardAmountText);
  t.Field("listenToAdText", &AudioAdDialog::listenToAdText);
  t.Method("BackButton", &AudioAdDialog::BackButton);
  t.Method("CollectButton", &AudioAdDialog::CollectButton);
}
