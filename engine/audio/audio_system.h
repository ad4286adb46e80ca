#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace engine {

class AudioClip;
class AudioSource;

// Where sound goes: the window backend plays voices; headless there is none and playback is
// only the model.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Start(uint64_t voice, const AudioClip& clip, double fromSeconds, bool loop) = 0;
  virtual void Stop(uint64_t voice) = 0;
  virtual void SetPaused(uint64_t voice, bool paused) = 0;
  // Called every frame for every sounding voice.
  virtual void SetLevel(uint64_t voice, float volume, float pitch) = 0;
};

enum class AudioEventKind { Play, PlayOneShot, Stop, Pause, UnPause, End };

// One entry of the playback record.
struct AudioEvent {
  AudioEventKind kind;
  std::string source;  // the source's object name
  std::string clip;
  double time = 0;     // real time
  uint64_t frame = 0;
};

// The audio clock: advances every playing source by the frame's real time, records what
// played, and drives the output when one is installed. The record keeps the latest kRecordLimit
// events at most (older ones are dropped half a record at a time), so a long run does not grow.
class AudioSystem : public System {
 public:
  static constexpr size_t kRecordLimit = 1024;

  static AudioSystem& get();

  void OnRender() override;

  void SetOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }
  AudioOutput* output() const { return output_.get(); }

  const std::vector<AudioEvent>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  // Names of the clips started (plays and one-shots) in record order.
  std::vector<std::string> PlayedClips() const;
  // The sources playing now, in start order.
  std::vector<AudioSource*> PlayingSources() const;

  // Source bookkeeping.
  void Record(AudioEventKind kind, const AudioSource& source, const AudioClip* clip);
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  uint64_t NewVoice() { return ++nextVoice_; }

 private:
  std::unique_ptr<AudioOutput> output_;
  std::vector<AudioEvent> events_;
  std::vector<Ref<AudioSource>> sources_;
  bool advancing_ = false;  // sources leaving meanwhile are blanked, not erased
  uint64_t nextVoice_ = 0;
};

}  // namespace engine
