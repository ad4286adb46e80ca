/*
 * Plays voices on mixer channels and keeps two tables in step: voices_ leads from a voice to its
 * channel, owner_ from a channel back to its voice. Entries of a clip that ended by itself stay
 * until its channel is reused or the voice is stopped. Start gets its samples through Load, which
 * caches them; Stop, SetPaused and SetLevel find the channel through ChannelOf and do nothing when
 * it returns -1.
 */
#include "engine/backend/sdl/sdl_audio_output.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/content/content_path.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace engine::sdl {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::Log(std::string("Audio: no audio device (") + SDL_GetError() + "); running silent");
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
  // A WAV whose data is cut short is refused (and reported) rather than played in part.
  SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Debug::Log(std::string("Audio: no audio device (") + Mix_GetError() + "); running silent");
    // No object exists yet whose destructor would clean up, so what was started is shut down here.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput());
}

SdlAudioOutput::~SdlAudioOutput() {
  // The order matters: channels are halted before the samples they read are freed, and the mixer
  // is closed after that.
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioOutput::Load(const AudioClip& clip) {
  // Clips without a file are told apart by name, so each is reported once.
  const std::string key = clip.file.empty() ? "clip:" + clip.name() : clip.file;
  auto it = chunks_.find(key);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (clip.file.empty()) {
    Debug::LogWarning("Audio clip '" + clip.name() + "' has no file; it plays silence");
  } else if (auto path = ResolveInside(Paths::contentFolder(), clip.file, "audio clip file")) {
    chunk = Mix_LoadWAV(path->string().c_str());
    if (!chunk)
      Debug::LogWarning("Audio clip file " + clip.file + " (clip '" + clip.name() + "') cannot be read (" +
                        Mix_GetError() + "); it plays silence");
  }
  // A failed load is stored as null too, so the file is neither tried nor reported again.
  chunks_.emplace(key, chunk);
  return chunk;
}

int SdlAudioOutput::ChannelOf(uint64_t voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return -1;
  const int channel = it->second;
  if (owner_[channel] != voice) {
    voices_.erase(it);
    return -1;
  }
  return channel;
}

void SdlAudioOutput::Start(uint64_t voice, const AudioClip& clip, double /*fromSeconds*/, bool loop) {
  // A restarted voice gives up its old channel first, so it does not hold two.
  Stop(voice);
  Mix_Chunk* chunk = Load(clip);
  if (!chunk) return;
  // The first -1 asks for any free channel. As the loop count, -1 repeats without end and 0 plays
  // once.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return;  // every channel busy: this one is not heard
  // The mixer offered this channel as free, so its recorded voice has ended; dropping the entry
  // keeps voices_ from growing with finished voices.
  if (uint64_t previous = owner_[channel]) voices_.erase(previous);
  owner_[channel] = voice;
  voices_[voice] = channel;
}

void SdlAudioOutput::Stop(uint64_t voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  owner_[channel] = 0;
  voices_.erase(voice);
}

void SdlAudioOutput::SetPaused(uint64_t voice, bool paused) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  if (paused) Mix_Pause(channel);
  else Mix_Resume(channel);
}

void SdlAudioOutput::SetLevel(uint64_t voice, float volume, float /*pitch*/) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  // A volume of 0.5 becomes 64 of 128. The clamp also matters below zero, where Mix_Volume would
  // only query the level.
  Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

}  // namespace engine::sdl
