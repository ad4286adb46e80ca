/*
 * Shows the reward for finishing the tutorial and hands it out when the player continues. Enabling
 * closes the level-done dialog, starts listening for the back button and fills in the amount.
 * Continuing may ask for a rating, then closes the dialog, tells the level order and gives the
 * reward.
 */
#include "guidance/tutorial_complete_dialog.h"

#include "economy/economy_manager.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "level/input/input_manager.h"
#include "services/game_services_controller.h"
#include "shell/game_details.h"
#include "shell/level_order.h"
#include "shell/ui_manager.h"

namespace {
constexpr const char* kGameRated = "GameRated";
constexpr const char* kGameRatedGameOver = "GameRatedGameOver";
}  // namespace

void TutorialCompleteDialog::OnEnable() {
  UIManager::Close(DialogIDs::LevelDone);
  if (InputManager* input = InputManager::instance.get())
    backListener_ = input->systemBackButton.AddListener([this] { EscapeButton(); }, this);
  if (GameServicesController* services = GameServicesController::instance.get()) services->Initialize();
  // The label shows the first reward's amount only, though continuing passes on the whole item.
  // With no reward, an empty list or no label, the text stays as it was.
  const Economy::Rewards::RewardableItem* reward = tutorialReward.get();
  if (reward && !reward->rewards.empty() && reward_amount)
    reward_amount->SetText(std::to_string(reward->rewards.front().amount));
}

void TutorialCompleteDialog::OnDisable() {
  if (InputManager* input = InputManager::instance.get()) input->systemBackButton.RemoveListener(backListener_);
  backListener_ = 0;
}

void TutorialCompleteDialog::ContinueButtonClicked() {
  // Asks only if neither key exists. The second key is stored before the request, so the next
  // continue does not ask again, whatever the player answered.
  if (!engine::Preferences::HasKey(kGameRated) && !engine::Preferences::HasKey(kGameRatedGameOver)) {
    engine::Preferences::SetString(kGameRatedGameOver, "aaa");
    if (GameDetails* details = gameDetails.get()) details->RateTheGame(false);
  }
  UIManager::Close(DialogIDs::TutorialCompleteDialog);
  if (LevelOrder* order = LevelOrder::instance.get()) order->LevelCompletedDialogClosed();
  if (Economy::EconomyManager* economy = Economy::EconomyManager::instance.get())
    economy->RewardItem(tutorialReward.get());
}

ENGINE_REGISTER_TYPE(TutorialCompleteDialog) {
  t.Field("tutorialReward", &TutorialCompleteDialog::tutorialReward);
  t.Field("gameDetails", &TutorialCompleteDialog::gameDetails);
  t.Field("reward_amount", &TutorialCompleteDialog::reward_amount);
  t.Method("ContinueButtonClicked", &TutorialCompleteDialog::ContinueButtonClicked);
  t.Method("EscapeButton", &TutorialCompleteDialog::EscapeButton);
}
