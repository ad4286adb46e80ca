/*
 * Looks at the dialog hub on each update and picks the sound that belongs to the current screen.
 * It remembers the source it last started for each screen and plays only when the sound manager
 * returns a different one, which is why a stopped loop is not restarted on the next update.
 */
#include "shell/music_loop.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "presentation/sound_manager.h"
#include "shell/ui_manager.h"

void MusicLoop::Update() {
  SoundManager* sounds = SoundManager::instance.get();
  if (!sounds) return;
  const UIManager* ui = UIManager::instance.get();
  // Without a hub this is false, and the menus' loop is chosen.
  const bool inGameplay = ui && std::find(ui->activeDialogs.begin(), ui->activeDialogs.end(), DialogIDs::GamePlayMenu) !=
                                    ui->activeDialogs.end();
  if (inGameplay != inGameplay_) {
    // The other screen's loop ends with it, and starts over when its screen comes back.
    inGameplay_ = inGameplay;
    // The flag is the new state here: entering gameplay stops the menus' loop, leaving it stops
    // the level's.
    sounds->StopSound(inGameplay ? menuMusic : levelMusic);
    (inGameplay ? menuStarted_ : levelStarted_).reset();
  }
  const SoundItem music = inGameplay ? levelMusic : menuMusic;
  engine::Ref<engine::AudioSource>& started = inGameplay ? levelStarted_ : menuStarted_;
  engine::AudioSource* source = sounds->GetSoundFromID(music);
  // With no source yet, the next update tries again.
  if (!source || started.get() == source) return;
  sounds->PlaySound(music, true, volume);
  started = source;
}

ENGINE_REGISTER_TYPE(MusicLoop) {
  t.Field("menuMusic", &MusicLoop::menuMusic);
  t.Field("levelMusic", &MusicLoop::levelMusic);
  t.Field("volume", &MusicLoop::volume);
}
