#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

// Plays a clip on the engine's audio clock (real time, scaled by the pitch). Play starts the
// clip from its beginning (again when it is already playing); a looping clip wraps at its end,
// another stops there. One-shot sounds play beside the clip and end on their own. A source
// whose object is deactivated or which is disabled stops; with playOnAwake it starts again
// when enabled.
class AudioSource : public Component {
  ENGINE_TYPE(AudioSource, Component)

 public:
  Ref<AudioClip> clip;
  Ref<AudioMixerGroup> outputAudioMixerGroup;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;

  void OnEnable() override;
  void OnDisable() override;

  void Play();
  void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // Position in the clip, in seconds.
  float time() const { return float(time_); }
  void SetTime(float t);
  // Volume as heard: 0 when muted, else the volume times the mixer groups' gain.
  float effectiveVolume() const;
  // One-shots still sounding.
  int oneShotCount() const { return int(oneShots_.size()); }

  // Advances playback by `dt` seconds (the audio system calls it every frame).
  void Advance(double dt);

 private:
  struct OneShot {
    Ref<AudioClip> clip;
    float volumeScale = 1;
    double time = 0;
    uint64_t voice = 0;
  };
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
  uint64_t voice_ = 0;
  std::vector<OneShot> oneShots_;
};

class AudioListener : public Component {
  ENGINE_TYPE(AudioListener, Component)
};

}  // namespace engine
