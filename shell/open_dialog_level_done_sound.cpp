/*
 * Plays the level-won sound each time the component is enabled, or nothing when there is no sound
 * manager.
 */
#include "shell/open_dialog_level_done_sound.h"

#include "engine/core/registration.h"
#include "presentation/sound_manager.h"

void OpenDialogLevelDoneSound::OnEnable() {
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySound(SoundItem::Level_Won_V1);
}

ENGINE_REGISTER_TYPE(OpenDialogLevelDoneSound) {}
