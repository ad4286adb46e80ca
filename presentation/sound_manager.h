#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/reaction_object.h"
#include "presentation/sound_item.h"

// Plays, stops and fades every sound of the game by id.
class SoundManager : public engine::Component {
  ENGINE_TYPE(SoundManager, engine::Component)

 public:
  // The first manager constructed.
  static inline engine::Ref<SoundManager> instance;

  SoundManager();
  void OnDestroy() override;

  // Plays the id's source from its start.
  virtual void PlaySound(SoundItem soundId);
  // The sound side of a play-sound or stop-sound reaction entry.
  virtual void PlayReactionSound(const ReactionObject::ReactionEvent& reactionEvent);
  virtual void StopReactionSound(const ReactionObject::ReactionEvent& reactionEvent);
  // Length in seconds of the id's loaded clip; 0 when it is not loaded.
  virtual float GetSoundLength(SoundItem soundId) const;
  // At each level load: the level's effect sounds and its music.
  virtual void LoadSoundsForLevel(std::string levelName);
  virtual void LoadMusicForWorld(std::string levelName);
};
