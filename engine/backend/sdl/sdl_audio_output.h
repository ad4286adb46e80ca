#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio_system.h"

namespace engine::sdl {

// Plays the audio system's voices through SDL2_mixer, one mixer channel per voice. A clip's
// `file` (inside the content folder, WAV, OGG, MP3 or FLAC) is loaded once on first play; a clip
// without a readable file plays silence, with one log line per file. Pitch is not applied;
// starting part-way into a clip starts it from its beginning.
class SdlAudioOutput : public AudioOutput {
 public:
  static constexpr int kChannels = 32;

  // Opens the audio device; null with one log line when there is none (the game runs silent).
  static std::unique_ptr<SdlAudioOutput> Open();
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void Start(uint64_t voice, const AudioClip& clip, double fromSeconds, bool loop) override;
  void Stop(uint64_t voice) override;
  void SetPaused(uint64_t voice, bool paused) override;
  void SetLevel(uint64_t voice, float volume, float pitch) override;

 private:
  SdlAudioOutput() = default;
  Mix_Chunk* Load(const AudioClip& clip);
  // The channel still playing the voice, or -1.
  int ChannelOf(uint64_t voice);

  std::map<std::string, Mix_Chunk*> chunks_;  // by file; null when it could not be read
  std::map<uint64_t, int> voices_;
  uint64_t owner_[kChannels] = {};  // the voice each channel plays
};

}  // namespace engine::sdl
