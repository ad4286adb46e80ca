/*
 * Shows and turns the sound and music switches and leads out of a running level. The dialog keeps
 * no switch state of its own: a toggle asks the sound manager for the opposite of its current
 * static value, then redraws the faces from those statics, so the faces follow what the manager
 * holds. Opening the dialog redraws them as well and hides the settings button, which closing
 * shows again.
 */
#include "shell/settings_dialog.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "guidance/kv_tutorial_control.h"
#include "presentation/sound_manager.h"
#include "shell/level_order.h"

using engine::Debug;

namespace {

// An empty reference is skipped, so a screen can leave out a face or the button.
void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

// Only the flips need a live manager; the faces read static members and can be drawn without one.
SoundManager* Sounds() {
  SoundManager* sounds = SoundManager::instance.get();
  if (!sounds) Debug::LogError("SoundManager missing");
  return sounds;
}

}  // namespace

void SettingsDialog::ShowSwitchFaces(const engine::Ref<engine::SceneObject>& soundOn,
                                     const engine::Ref<engine::SceneObject>& soundOff,
                                     const engine::Ref<engine::SceneObject>& musicOn,
                                     const engine::Ref<engine::SceneObject>& musicOff) {
  SetActive(soundOn, SoundManager::soundOn);
  SetActive(soundOff, !SoundManager::soundOn);
  SetActive(musicOn, SoundManager::musicOn);
  SetActive(musicOff, !SoundManager::musicOn);
}

void SettingsDialog::FlipSound() {
  if (SoundManager* sounds = Sounds()) sounds->SetSound(!SoundManager::soundOn);
}

void SettingsDialog::FlipMusic() {
  if (SoundManager* sounds = Sounds()) sounds->SetMusic(!SoundManager::musicOn);
}

void SettingsDialog::OnEnable() {
  ShowFaces();
  SetActive(settingsButton, false);
}

void SettingsDialog::OnDisable() { SetActive(settingsButton, true); }

void SettingsDialog::ToggleSound() {
  FlipSound();
  // Drawn after the flip, as the faces read the new value. If there was no manager to flip, this
  // shows the unchanged state.
  ShowFaces();
}

void SettingsDialog::ToggleMusic() {
  FlipMusic();
  ShowFaces();
}

void SettingsDialog::HomeButtonClicked() {
  // The hint hand is hidden first, before the level is left. Each of the two steps is skipped on
  // its own when its instance is absent, so a missing tutorial does not block the way out.
  if (KvTutorialControl* tutorial = KvTutorialControl::instance.get()) tutorial->HideHintHand();
  if (LevelOrder* order = LevelOrder::instance.get()) order->ExitNotFinishedLevel();
}

ENGINE_REGISTER_TYPE(SettingsDialog) {
  t.Field("soundOn", &SettingsDialog::soundOn);
  t.Field("soundOff", &SettingsDialog::soundOff);
  t.Field("musicOn", &SettingsDialog::musicOn);
  t.Field("musicOff", &SettingsDialog::musicOff);
  t.Field("settingsButton", &SettingsDialog::settingsButton);
  t.Method("ToggleSound", &SettingsDialog::ToggleSound);
  t.Method("ToggleMusic", &SettingsDialog::ToggleMusic);
  t.Method("HomeButtonClicked", &SettingsDialog::HomeButtonClicked);
}
