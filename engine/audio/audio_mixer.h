#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"

namespace engine {

class AudioMixer;

// One named float of a mixer (levels in decibels, for example).
struct MixerParameter {
  ENGINE_RECORD(MixerParameter)
  std::string name;
  float value = 0;
  // Exposed parameters can be set from code; a set value holds until cleared.
  bool exposed = false;
};

// A group of a mixer: sources routed to it are attenuated by its level and its parents'.
// The level is the mixer parameter named by `volumeParameter` when there is one, else `volume`.
class AudioMixerGroup : public Asset {
  ENGINE_TYPE(AudioMixerGroup, Asset)

 public:
  Ref<AudioMixerGroup> parent;
  std::string volumeParameter;
  float volume = 0;  // decibels
  Ref<AudioMixer> audioMixer;  // set by the mixer that lists the group

  // The names from the top group down, joined by "/" ("Master/Music").
  std::string path() const;
  float volumeDb() const;
  // The linear gain of this group and its parents (0 at -80 dB or below).
  float gain() const;
};

// A stored set of parameter values that the mixer moves to.
class AudioMixerSnapshot : public Asset {
  ENGINE_TYPE(AudioMixerSnapshot, Asset)

 public:
  std::vector<MixerParameter> values;
  Ref<AudioMixer> audioMixer;  // set by the mixer that lists the snapshot

  // Moves the mixer's parameters to this snapshot's values over `seconds` of real time, in a
  // straight line from where they are now.
  void TransitionTo(float seconds);
};

// A mixer: its groups, its parameters and its snapshots. The parameters start at the first
// snapshot's values (the parameters' own values where it has none). Time is the engine's real
// time, so transitions run while the game is paused by the time scale.
class AudioMixer : public Asset {
  ENGINE_TYPE(AudioMixer, Asset)

 public:
  std::vector<Ref<AudioMixerGroup>> groups;
  std::vector<Ref<AudioMixerSnapshot>> snapshots;
  std::vector<MixerParameter> parameters;

  void OnEnable() override;

  // Groups whose path is `subPath`, ends with "/" + `subPath`, or lies under it, in list order.
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
  AudioMixerSnapshot* FindSnapshot(std::string_view name) const;

  // Exposed parameters only; false for an unknown or unexposed name.
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float& value) const;
  bool ClearFloat(std::string_view name);
  // Any parameter's current value (snapshot transitions applied), or `fallback`.
  float ParameterValue(std::string_view name, float fallback = 0) const;

  void TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds);
  // The snapshot of the last transition (the first snapshot before any), or null.
  AudioMixerSnapshot* currentSnapshot() const;
  // Whether the last transition has reached its values.
  bool transitionDone() const;

 private:
  void Prepare() const;
  // The value from the snapshots alone (exposed overrides left out).
  float SnapshotValue(std::string_view name, float fallback = 0) const;
  const MixerParameter* FindParameter(std::string_view name) const;

  struct Transition {
    std::map<std::string, float, std::less<>> from, to;
    double start = 0, duration = 0;
  };
  mutable bool prepared_ = false;
  mutable std::map<std::string, float, std::less<>> base_;  // values before the transition
  mutable Transition transition_;
  std::map<std::string, float, std::less<>> overrides_;
  mutable Ref<AudioMixerSnapshot> current_;
};

}  // namespace engine
