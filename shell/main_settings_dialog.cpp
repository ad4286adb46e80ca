/*
 * Shows the sound and music state on pairs of on/off objects and passes the other working buttons
 * on to GameDetails or UIManager, when these are there. The switches keep no state of their own:
 * each toggle goes through a static flip in SettingsDialog and then refreshes the faces. What has
 * to outlast the screen, the rating and whether the screen is open, goes into the preferences.
 */
#include "shell/main_settings_dialog.h"

#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "shell/game_details.h"
#include "shell/kv_play_button_text.h"
#include "shell/settings_dialog.h"
#include "shell/ui_manager.h"

using engine::Preferences;

void MainSettingsDialog::ShowFaces() const { SettingsDialog::ShowSwitchFaces(soundOn, soundOff, musicOn, musicOff); }

void MainSettingsDialog::OnEnable() {
  // Only the presence of the key counts, not its value. Nothing in this class shows the button
  // again.
  if (rateButton && Preferences::HasKey(kGameRatedKey)) rateButton->SetActive(false);
  ShowFaces();
  Preferences::SetInt(KvPlayButtonText::kSpinWheelKey, 0);
  if (unlockButton) unlockButton->SetActive(false);
}

void MainSettingsDialog::OnDisable() { Preferences::SetInt(KvPlayButtonText::kSpinWheelKey, 1); }

void MainSettingsDialog::ToggleSound() {
  // The flip can leave the setting as it was, as it does without a sound manager, so the faces are
  // set from the actual state afterwards instead of being swapped.
  SettingsDialog::FlipSound();
  ShowFaces();
}

void MainSettingsDialog::ToggleMusic() {
  SettingsDialog::FlipMusic();
  ShowFaces();
}

void MainSettingsDialog::RateGame() {
  if (GameDetails* details = gameDetails.get()) details->RateTheGame(true);
  if (rateButton) rateButton->SetActive(false);
  // Written even when gameDetails is not set, so a press retires the button either way; OnEnable
  // looks for this key.
  Preferences::SetString(kGameRatedKey, "aaa");
}

void MainSettingsDialog::PrivacyPolicy() {
  if (GameDetails* details = gameDetails.get()) details->OpenPrivacy();
}

void MainSettingsDialog::MoreGames() {
  if (GameDetails* details = gameDetails.get()) details->MoreGames();
}

void MainSettingsDialog::ShareGame() {
  if (GameDetails* details = gameDetails.get()) details->ShareGame();
}

void MainSettingsDialog::ShowIntro() {
  if (UIManager* ui = UIManager::instance.get()) ui->ActivateIntroObject();
}

ENGINE_REGISTER_TYPE(MainSettingsDialog) {
  t.Field("gameDetails", &MainSettingsDialog::gameDetails);
  t.Field("soundOn", &MainSettingsDialog::soundOn);
  t.Field("soundOff", &MainSettingsDialog::soundOff);
  t.Field("musicOn", &MainSettingsDialog::musicOn);
  t.Field("musicOff", &MainSettingsDialog::musicOff);
  t.Field("rateButton", &MainSettingsDialog::rateButton);
  t.Field("unlockButton", &MainSettingsDialog::unlockButton);
  t.Method("ToggleSound", &MainSettingsDialog::ToggleSound);
  t.Method("ToggleMusic", &MainSettingsDialog::ToggleMusic);
  t.Method("RateGame", &MainSettingsDialog::RateGame);
  t.Method("PrivacyPolicy", &MainSettingsDialog::PrivacyPolicy);
  t.Method("MoreGames", &MainSettingsDialog::MoreGames);
  t.Method("ShareGame", &MainSettingsDialog::ShareGame);
  t.Method("ShowIntro", &MainSettingsDialog::ShowIntro);
  t.Method("Credits", &MainSettingsDialog::Credits);
  t.Method("SaveProgress", &MainSettingsDialog::SaveProgress);
  t.Method("LoadProgress", &MainSettingsDialog::LoadProgress);
  t.Method("UnlockAllLevels", &MainSettingsDialog::UnlockAllLevels);
}
