#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "level/reactions/reaction_object.h"
#include "presentation/sound_item.h"

namespace engine {
class LoadAssetOperation;
}

// Plays, stops and fades every sound of the game by id. Each loaded clip gets one audio source
// of its own (one per id), routed to the mixer group of its kind. The player's sound and music
// switches are saved here but never stop playback: the mixer controller's snapshot silences the
// groups.
class SoundManager : public engine::Component {
  ENGINE_TYPE(SoundManager, engine::Component)

 public:
  // The kind of a loaded clip; also the name of the mixer group its source plays into.
  enum class SoundType : int32_t { Music = 0, LevelSounds = 1, UISounds = 2 };

  // One entry of the sound pool.
  class AudioSourceWithProperty {
   public:
    AudioSourceWithProperty(engine::AudioSource* source, ::SoundManager::SoundType kind, float volume)
        : audioSource(source), volumeLevel(volume), type(kind) {}

    engine::Ref<engine::AudioSource> audioSource;
    float volumeLevel = 1;
    ::SoundManager::SoundType type;

    engine::AudioSource* AudioSource() const { return audioSource.get(); }
    ::SoundManager::SoundType SoundType() const { return type; }

   private:
    friend class ::SoundManager;
    // The content request that brought the clip; handed back when the entry is unloaded.
    std::shared_ptr<engine::LoadAssetOperation> clipRequest;
  };

  // The first manager constructed.
  static inline engine::Ref<SoundManager> instance;
  // The player's switches (true when the program starts), and the radio switch the mixer
  // controller also reads.
  static inline bool soundOn = true;
  static inline bool musicOn = true;
  static inline bool radioOn = false;

  // The sound pool: empty from wake on, absent before.
  std::optional<std::map<SoundItem, AudioSourceWithProperty>> mySoundPool;
  // Holds the groups "Music", "LevelSounds" and "UISounds".
  engine::Ref<engine::AudioMixer> defaultAudioMixer;
  // Another manager held `instance` when this one was made.
  bool destroyThis = false;

  SoundManager();
  void Awake() override;
  void OnDestroy() override;

  // ---- playing and stopping (the switches are not looked at) ----
  // Plays the id's source from its start.
  virtual void PlaySound(SoundItem soundId);
  void PlaySound(SoundItem soundId, bool isLoop, float volume);
  void StopSound(SoundItem soundId);
  void StopAllSounds();
  // Waits `delay` seconds of game time, then stops the id; the caller starts it on the manager.
  engine::Routine StopSoundAfter(SoundItem soundId, float delay);
  void FadeInSound(SoundItem soundId, float fadeLength, float volume);
  void FadeInSound(SoundItem soundId, float fadeLength, bool loop, float volume);
  void FadeOutSound(SoundItem soundId, float fadeLength);
  void FadeOutSoundAfter(SoundItem soundId, float fadeLength, float delay);

  // The fade routines, stepped once a frame in game time. A fade out stops the source and puts
  // its volume back to where the fade began.
  engine::Routine FadeInInTime(engine::Ref<engine::AudioSource> source, float fadeLength, float volume);
  engine::Routine FadeOutInTime(engine::Ref<engine::AudioSource> source, float fadeLength);
  engine::Routine FadeOutInTimeAfter(engine::Ref<engine::AudioSource> source, float fadeLength, float delay);

  // The sound side of a play-sound or stop-sound reaction entry.
  virtual void PlayReactionSound(const ReactionObject::ReactionEvent& reactionEvent);
  virtual void StopReactionSound(const ReactionObject::ReactionEvent& reactionEvent);

  // ---- queries ----
  // Length in seconds of the id's loaded clip; 0 when it is not loaded.
  virtual float GetSoundLength(SoundItem soundId) const;
  // The id's source, or null when it is not loaded.
  engine::AudioSource* GetSoundFromID(SoundItem soundId) const;

  // ---- the player's switches (saved as presence markers) ----
  void SetSound(bool isOn);
  void SetMusic(bool isOn);

  // ---- loading ----
  // Unloads the level sounds and loads those carrying (levelName, "FXSounds").
  void LoadSoundsForLevel(std::string levelName);
  // Unloads the music and loads that carrying (singleLevelLevelWorld, "Music").
  void LoadMusicForWorld(std::string singleLevelLevelWorld);
  // Loads every clip carrying all the labels, one after another, on this manager. The kind is
  // Music when the labels hold "Music", else UISounds when they hold "UISounds", else
  // LevelSounds. A load of level sounds or music started before the latest change of its kind
  // adds nothing more: clips arriving for it are handed back.
  engine::RoutineHandle LoadSounds(std::vector<std::string> labels);

 private:
  // Ids that are never played (the office ambiences).
  static bool IsExcluded(SoundItem soundId);
  // The entry's source when the id is in the pool.
  engine::AudioSource* PooledSource(SoundItem soundId) const;
  // The source when the id may be played or faded now.
  engine::AudioSource* PlayableSource(SoundItem soundId) const;
  void Unload(SoundType kind);
  uint64_t& GenerationOf(SoundType kind);
  engine::Routine LoadSoundsRoutine(std::vector<std::string> labels, SoundType kind, uint64_t generation);
  // Files a loaded clip under its id; false (logged) when it has no id or the id is taken.
  bool AddToPool(const std::shared_ptr<engine::LoadAssetOperation>& request, SoundType kind,
                 engine::AudioMixerGroup* group);

  uint64_t levelSoundsGeneration_ = 0;
  uint64_t musicGeneration_ = 0;
  uint64_t uiSoundsGeneration_ = 0;  // never advances: interface sounds are never unloaded
};
