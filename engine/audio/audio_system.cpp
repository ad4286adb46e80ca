/*
 * Holds the list of sources that OnRender advances and the event record that they write to.
 * Sources enter through Register and may leave while the pass runs, so advancing_ switches
 * Unregister from erasing entries to blanking them, and OnRender sweeps out the blanks afterwards.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

AudioSystem& AudioSystem::get() { return Engine::get().GetSystem<AudioSystem>(); }

void AudioSystem::Register(AudioSource& source) {
  // Play registers again on each start, so a source already listed is left in place.
  for (const Ref<AudioSource>& r : sources_)
    if (r.get() == &source) return;
  sources_.emplace_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
  if (advancing_) {
    for (Ref<AudioSource>& r : sources_)
      if (r.get() == &source) r.reset();
    return;
  }
  std::erase_if(sources_, [&](const Ref<AudioSource>& r) { return !r || r.get() == &source; });
}

void AudioSystem::Record(AudioEventKind kind, const AudioSource& source, const AudioClip* clip) {
  // At 1024 events the oldest 512 go, and the new one makes 513. Dropping half at a time keeps the
  // costly shift rare.
  if (events_.size() >= kRecordLimit) events_.erase(events_.begin(), events_.begin() + kRecordLimit / 2);
  events_.push_back({kind, source.gameObject().name(), clip ? clip->name() : std::string(),
                     Time::realtimeSinceStartupAsDouble(), Time::frameCount()});
}

void AudioSystem::OnRender() {
  // Unscaled, so a time scale of 0 does not stop sound.
  const double dt = Engine::get().time().unscaledDeltaTime;
  // The sources registered now, by index (what registers meanwhile advances from the next frame).
  struct Advancing {
    bool& flag;
    explicit Advancing(bool& f) : flag(f) { flag = true; }
    ~Advancing() { flag = false; }
  };
  {
    Advancing pass(advancing_);
    const size_t n = sources_.size();
    // Indexed because Register can reallocate the vector during Advance, which would invalidate
    // iterators; blanked entries are skipped.
    for (size_t i = 0; i < n; ++i)
      if (AudioSource* s = sources_[i].get()) s->Advance(dt);
  }
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
}

std::vector<std::string> AudioSystem::PlayedClips() const {
  std::vector<std::string> out;
  for (const AudioEvent& e : events_)
    if (e.kind == AudioEventKind::Play || e.kind == AudioEventKind::PlayOneShot) out.push_back(e.clip);
  return out;
}

std::vector<AudioSource*> AudioSystem::PlayingSources() const {
  std::vector<AudioSource*> out;
  for (const Ref<AudioSource>& r : sources_)
    if (AudioSource* s = r.get(); s && s->isPlaying()) out.push_back(s);
  return out;
}

}  // namespace engine
