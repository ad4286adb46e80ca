#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "presentation/sound_item.h"

// Keeps a quiet music loop going under the screens: the menus' loop while the gameplay screen is
// not shown, the level's while it is (each level's music clips carry its loop under the same id).
// A loop starts, looped, as soon as its clip is loaded and again whenever a new clip takes its id
// (the next level's); one stopped by anything else, a reaction, stays stopped until its next
// clip or until its screen comes back. The Music switch silences both through the mixer, as it
// does every music clip.
class MusicLoop : public engine::Component {
  ENGINE_TYPE(MusicLoop, engine::Component)

 public:
  SoundItem menuMusic = SoundItem::song_001;
  SoundItem levelMusic = SoundItem::song_002;
  float volume = 1;

  void Update() override;

 private:
  // The sources this component started, one per loop; cleared when the loop's screen goes.
  engine::Ref<engine::AudioSource> menuStarted_;
  engine::Ref<engine::AudioSource> levelStarted_;
  bool inGameplay_ = false;
};
