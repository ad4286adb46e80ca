/*
 * Turns named parameters into the gain that sources are scaled by. A group reads its level through
 * ParameterValue, which looks first at values set from code and then at SnapshotValue, where a
 * running transition is blended by the clock and base_ answers for names outside it. Nothing is
 * stepped per frame; a value is worked out when asked for. Prepare fills base_ lazily from the
 * parameters and the first snapshot, and OnEnable makes it do so again.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"

namespace engine {

ENGINE_REGISTER_TYPE(MixerParameter) {
  t.Field("name", &MixerParameter::name);
  t.Field("value", &MixerParameter::value);
  t.Field("exposed", &MixerParameter::exposed);
}

ENGINE_REGISTER_TYPE(AudioMixerGroup) {
  t.Field("parent", &AudioMixerGroup::parent);
  t.Field("volumeParameter", &AudioMixerGroup::volumeParameter);
  t.Field("volume", &AudioMixerGroup::volume);
}

ENGINE_REGISTER_TYPE(AudioMixerSnapshot) {
  t.Field("values", &AudioMixerSnapshot::values);
  t.Method("TransitionTo", &AudioMixerSnapshot::TransitionTo);
}

ENGINE_REGISTER_TYPE(AudioMixer) {
  t.Field("groups", &AudioMixer::groups);
  t.Field("snapshots", &AudioMixer::snapshots);
  t.Field("parameters", &AudioMixer::parameters);
}

namespace {
double Now() { return Engine::current() ? Time::realtimeSinceStartupAsDouble() : 0.0; }
}  // namespace

// ---- group ----

std::string AudioMixerGroup::path() const {
  std::string p = name();
  int guard = 0;
  // The 64-step guard ends the walk if the parent links form a loop.
  for (const AudioMixerGroup* g = parent.get(); g && guard < 64; g = g->parent.get(), ++guard) p = g->name() + "/" + p;
  return p;
}

float AudioMixerGroup::volumeDb() const {
  // The group's own volume is the fallback for a name the mixer has no value for.
  if (!volumeParameter.empty())
    if (AudioMixer* m = audioMixer.get()) return m->ParameterValue(volumeParameter, volume);
  return volume;
}

float AudioMixerGroup::gain() const {
  float g = 1;
  int guard = 0;
  for (const AudioMixerGroup* x = this; x && guard < 64; x = x->parent.get(), ++guard) {
    const float db = x->volumeDb();
    // Decibels add up while gains multiply: -6.02 dB gives about 0.5, and two such levels in a
    // chain give 0.25. At -80 dB the power would be 0.0001, so it is cut to true silence.
    g *= db <= -80 ? 0.0f : std::pow(10.0f, db / 20.0f);
  }
  return g;
}

// ---- snapshot ----

void AudioMixerSnapshot::TransitionTo(float seconds) {
  if (AudioMixer* m = audioMixer.get()) m->TransitionToSnapshot(*this, seconds);
}

// ---- mixer ----

void AudioMixer::OnEnable() {
  for (const auto& g : groups)
    if (g) g->audioMixer = this;
  for (const auto& s : snapshots)
    if (s) s->audioMixer = this;
  // The next read rebuilds base_ and drops any transition; overrides_ is left alone.
  prepared_ = false;
}

void AudioMixer::Prepare() const {
  if (prepared_) return;
  prepared_ = true;
  for (const auto& g : groups)
    if (g && !g->audioMixer) g->audioMixer = const_cast<AudioMixer*>(this);
  for (const auto& s : snapshots)
    if (s && !s->audioMixer) s->audioMixer = const_cast<AudioMixer*>(this);
  base_.clear();
  for (const MixerParameter& p : parameters) base_[p.name] = p.value;
  if (!snapshots.empty() && snapshots.front()) {
    // Written after the parameters' own values, so the snapshot wins for names in both.
    for (const MixerParameter& v : snapshots.front()->values) base_[v.name] = v.value;
    current_ = snapshots.front().get();
  }
  transition_ = {};
}

const MixerParameter* AudioMixer::FindParameter(std::string_view name) const {
  for (const MixerParameter& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

float AudioMixer::SnapshotValue(std::string_view name, float fallback) const {
  Prepare();
  if (auto to = transition_.to.find(name); to != transition_.to.end()) {
    // Both maps are filled with the same keys, so this lookup cannot miss.
    const float from = transition_.from.find(name)->second;
    // Going from 0 to -80 over 1 s, t is 0.5 after half a second and the result is -40. A duration
    // of 0 gives 1 and avoids the division.
    const double t =
        transition_.duration <= 0 ? 1.0 : std::clamp((Now() - transition_.start) / transition_.duration, 0.0, 1.0);
    return float(from + (to->second - from) * t);
  }
  if (auto it = base_.find(name); it != base_.end()) return it->second;
  return fallback;
}

float AudioMixer::ParameterValue(std::string_view name, float fallback) const {
  if (auto it = overrides_.find(name); it != overrides_.end()) return it->second;
  return SnapshotValue(name, fallback);
}

void AudioMixer::TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds) {
  Prepare();
  // A running transition stops where it is; the new one starts from there.
  for (const auto& [k, v] : transition_.to) {
    (void)v;
    // SnapshotValue reads transition_, so this has to come before the reset below. It also
    // bypasses overrides_, which keeps a value set from code out of base_.
    base_[k] = SnapshotValue(k);
  }
  transition_ = {};
  transition_.start = Now();
  transition_.duration = std::max(0.0f, seconds);
  for (const MixerParameter& v : snapshot.values) {
    auto it = base_.find(v.name);
    // A name with no base value starts at its target and so does not ramp. Names the snapshot
    // omits keep their base value.
    transition_.from[v.name] = it != base_.end() ? it->second : v.value;
    transition_.to[v.name] = v.value;
  }
  current_ = const_cast<AudioMixerSnapshot*>(&snapshot);
}

AudioMixerSnapshot* AudioMixer::currentSnapshot() const {
  Prepare();
  return current_.get();
}

bool AudioMixer::transitionDone() const {
  Prepare();
  return transition_.to.empty() || Now() - transition_.start >= transition_.duration;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  Prepare();
  std::vector<AudioMixerGroup*> out;
  for (const auto& ref : groups) {
    AudioMixerGroup* g = ref.get();
    if (!g) continue;
    const std::string p = g->path();
    const std::string q(subPath);
    // The character before a matching ending must be a slash: "Music" matches "Master/Music", but
    // "Sounds" does not match "Master/UISounds".
    const bool match = p == q || (p.size() > q.size() && p.compare(p.size() - q.size(), q.size(), q) == 0 &&
                                  p[p.size() - q.size() - 1] == '/') ||
                       p.rfind(q + "/", 0) == 0;
    if (match) out.push_back(g);
  }
  return out;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
  for (const auto& s : snapshots)
    if (s && s->name() == name) return s.get();
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  const MixerParameter* p = FindParameter(name);
  if (!p || !p->exposed) return false;
  // Kept apart from base_, so a transition runs on underneath and shows once the value is cleared.
  overrides_[std::string(name)] = value;
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  const MixerParameter* p = FindParameter(name);
  if (!p || !p->exposed) return false;
  value = ParameterValue(name, p->value);
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  const MixerParameter* p = FindParameter(name);
  if (!p || !p->exposed) return false;
  overrides_.erase(std::string(name));
  return true;
}

}  // namespace engine
