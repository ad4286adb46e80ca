/*
 * Plays one clip at a time on the component's own object. Starting a clip stores it as the playing
 * one and puts the cursor at 0; each Animate call then steps the cursor, which applies the clip,
 * until a clip that does not loop reaches its length. The playing reference alone decides whether
 * anything advances, so stopping only clears it and leaves the cursor's time readable.
 */
#include "engine/render/legacy_animation.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(LegacyAnimation) {
  t.Field("clip", &LegacyAnimation::clip);
  t.Field("clips", &LegacyAnimation::clips);
  t.Field("playAutomatically", &LegacyAnimation::playAutomatically);
  t.Field("speed", &LegacyAnimation::speed);
  t.Method("Play", static_cast<bool (LegacyAnimation::*)()>(&LegacyAnimation::Play));
  t.Method("Play", static_cast<bool (LegacyAnimation::*)(const std::string&)>(&LegacyAnimation::Play));
  t.Method("Stop", &LegacyAnimation::Stop);
}

// The default clip wins over a list entry of the same name, then the first match in list order;
// empty entries are skipped.
AnimationClip* LegacyAnimation::Find(const std::string& clipName) const {
  if (clip && clip->name() == clipName) return clip.get();
  for (const Ref<AnimationClip>& c : clips)
    if (c && c->name() == clipName) return c.get();
  return nullptr;
}

void LegacyAnimation::Begin(AnimationClip* c) {
  playing_ = c;
  cursor_.Enter(0);
}

bool LegacyAnimation::Play() {
  if (!clip) return false;
  Begin(clip.get());
  return true;
}

bool LegacyAnimation::Play(const std::string& clipName) {
  AnimationClip* c = Find(clipName);
  // A failed lookup returns before Begin, so the clip already playing carries on.
  if (!c) {
    Debug::LogWarning("Animation on '" + name() + "': no clip \"" + clipName + "\"");
    return false;
  }
  Begin(c);
  return true;
}

void LegacyAnimation::Stop() { playing_.reset(); }

bool LegacyAnimation::IsPlaying(const std::string& clipName) const {
  return playing_ && playing_->name() == clipName;
}

void LegacyAnimation::Advance(double dt) {
  AnimationClip* c = playing_.get();
  if (!c) return;
  // Stepping may run code that destroys this component or starts another clip. The reference turns
  // false on destruction, so it is tested before any member is read again.
  const Ref<LegacyAnimation> self(this);
  // A negative speed counts as 0 and holds the clip where it is: dt 0.5 advances 1 second at speed
  // 2 and nothing at speed -1.
  cursor_.Step(c, gameObject(), dt * std::max(0.0f, speed));
  if (!self || playing_.get() != c || cursor_.entryPending) return;
  if (!c->loop && cursor_.time >= c->length) playing_.reset();
}

void LegacyAnimation::Animate(const TimeState& time) { Advance(time.deltaTime); }

void LegacyAnimation::OnEnable() {
  AnimationDriver::OnEnable();
  if (playAutomatically) Play();
}

// Stopping here means that enabling again starts the default clip from 0, or nothing, and never
// resumes midway.
void LegacyAnimation::OnDisable() {
  AnimationDriver::OnDisable();
  Stop();
}

}  // namespace engine
