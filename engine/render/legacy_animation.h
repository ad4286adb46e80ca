#pragma once

#include <string>
#include <vector>

#include "engine/render/animation_clip.h"
#include "engine/render/animation_system.h"

namespace engine {

// Plays clips directly, without a state machine: the default clip, or one of `clips` by name.
// A clip that does not loop stops at its end, holding its last values.
class LegacyAnimation : public AnimationDriver {
  ENGINE_TYPE(LegacyAnimation, AnimationDriver)

 public:
  Ref<AnimationClip> clip;  // the default clip
  std::vector<Ref<AnimationClip>> clips;
  bool playAutomatically = true;
  float speed = 1;

  // Plays the default clip from its start; false when there is none.
  bool Play();
  // A clip of `clips` (or the default clip) by name; false (reported) when there is none.
  bool Play(const std::string& clipName);
  void Stop();
  bool isPlaying() const { return bool(playing_); }
  bool IsPlaying(const std::string& clipName) const;
  // The clip playing, or null.
  AnimationClip* current() const { return playing_.get(); }
  // Seconds into the clip playing.
  float time() const { return float(cursor_.time); }
  // The default clip's length in seconds (0 without one).
  float length() const { return clip ? clip->length : 0.0f; }

  void Advance(double dt);
  void Animate(const TimeState& time) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  AnimationClip* Find(const std::string& clipName) const;
  void Begin(AnimationClip* c);

  Ref<AnimationClip> playing_;
  ClipCursor cursor_;
};

}  // namespace engine
