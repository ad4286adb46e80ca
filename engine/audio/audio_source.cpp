/*
 * Keeps a source's playback state as a time and two flags, and mirrors it to the output when there
 * is one. Play and PlayOneShot take a fresh voice id, register the source and record an event;
 * Advance then moves the times on, ends or wraps what has run out and sends the levels. The end of
 * a clip is decided here from its length, not by the output. paused_ is set only while playing_
 * is, and Stop clears both.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(AudioSource) {
  t.Field("clip", &AudioSource::clip);
  t.Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
  t.Field("volume", &AudioSource::volume);
  t.Field("pitch", &AudioSource::pitch);
  t.Field("loop", &AudioSource::loop);
  t.Field("mute", &AudioSource::mute);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Method("Play", &AudioSource::Play);
  t.Method("Stop", &AudioSource::Stop);
  t.Method("Pause", &AudioSource::Pause);
  t.Method("UnPause", &AudioSource::UnPause);
}

ENGINE_REGISTER_TYPE(AudioListener) {}

void AudioSource::OnEnable() {
  AudioSystem::get().Register(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  // Stop comes first, so the voices are silenced and the event is recorded before the source
  // leaves the list.
  Stop();
  AudioSystem::get().Unregister(*this);
}

void AudioSource::Play() {
  AudioSystem& sys = AudioSystem::get();
  // The old voice is stopped before voice_ is overwritten below, since its id would then be lost.
  if (playing_ && voice_ && sys.output()) sys.output()->Stop(voice_);
  AudioClip* c = clip.get();
  if (!c || !isActiveAndEnabled()) {
    playing_ = paused_ = false;
    return;
  }
  playing_ = true;
  paused_ = false;
  time_ = 0;
  voice_ = sys.NewVoice();
  sys.Register(*this);
  sys.Record(AudioEventKind::Play, *this, c);
  if (sys.output()) sys.output()->Start(voice_, *c, 0, loop);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  AudioSystem& sys = AudioSystem::get();
  OneShot s{oneShot, volumeScale, 0, sys.NewVoice()};
  oneShots_.push_back(s);
  sys.Register(*this);
  sys.Record(AudioEventKind::PlayOneShot, *this, oneShot);
  if (sys.output()) sys.output()->Start(s.voice, *oneShot, 0, false);
}

void AudioSource::Stop() {
  // With no current engine the system is not fetched, but the state below is still cleared.
  AudioSystem* sys = Engine::current() ? &AudioSystem::get() : nullptr;
  // Stopping an idle source records no event.
  if (playing_ || !oneShots_.empty()) {
    if (sys) sys->Record(AudioEventKind::Stop, *this, clip.get());
    if (sys && sys->output()) {
      if (playing_) sys->output()->Stop(voice_);
      for (const OneShot& s : oneShots_) sys->output()->Stop(s.voice);
    }
  }
  playing_ = paused_ = false;
  time_ = 0;
  oneShots_.clear();
}

void AudioSource::Pause() {
  // One-shots are not paused and run on.
  if (!playing_ || paused_) return;
  paused_ = true;
  AudioSystem& sys = AudioSystem::get();
  sys.Record(AudioEventKind::Pause, *this, clip.get());
  if (sys.output()) sys.output()->SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  AudioSystem& sys = AudioSystem::get();
  sys.Record(AudioEventKind::UnPause, *this, clip.get());
  if (sys.output()) sys.output()->SetPaused(voice_, false);
}

void AudioSource::SetTime(float t) {
  const float len = clip ? clip->length : 0;
  time_ = std::clamp(double(t), 0.0, double(std::max(0.0f, len)));
}

float AudioSource::effectiveVolume() const {
  if (mute) return 0;
  float v = std::clamp(volume, 0.0f, 1.0f);
  if (AudioMixerGroup* g = outputAudioMixerGroup.get()) v *= g->gain();
  return v;
}

void AudioSource::Advance(double dt) {
  AudioSystem& sys = AudioSystem::get();
  // A negative pitch counts as 0 and holds the position.
  const double step = dt * std::max(0.0f, pitch);
  if (playing_ && !paused_) {
    AudioClip* c = clip.get();
    const double len = c ? c->length : 0;
    time_ += step;
    if (!c) {
      playing_ = false;
    } else if (time_ >= len) {
      if (loop && len > 0) {
        // The overshoot is kept: 1.25 s into a 1 s clip becomes 0.25. The length check above keeps
        // a clip of length 0 away from fmod, so it ends instead.
        time_ = std::fmod(time_, len);
      } else {
        playing_ = false;
        time_ = 0;
        sys.Record(AudioEventKind::End, *this, c);
        if (sys.output()) sys.output()->Stop(voice_);
      }
    }
    // Sent on each advance so that mixer transitions and volume changes are heard; a voice that
    // ended above gets none.
    if (playing_ && sys.output()) sys.output()->SetLevel(voice_, effectiveVolume(), pitch);
  }
  for (auto it = oneShots_.begin(); it != oneShots_.end();) {
    it->time += step;
    if (!it->clip || it->time >= it->clip->length) {
      if (sys.output()) sys.output()->Stop(it->voice);
      // erase returns the next element, so only the other branch steps the iterator.
      it = oneShots_.erase(it);
    } else {
      if (sys.output()) sys.output()->SetLevel(it->voice, effectiveVolume() * it->volumeScale, pitch);
      ++it;
    }
  }
}

}  // namespace engine
