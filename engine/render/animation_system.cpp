/*
 * Keeps the list of enabled animation drivers and animates each once a frame. Drivers join and
 * leave through OnEnable and OnDisable, which can happen inside another driver's Animate, so a
 * removal during the loop only blanks its slot, and the blanks are erased afterwards.
 */
#include "engine/render/animation_system.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "engine/core/scene.h"

namespace engine {

ENGINE_REGISTER_TYPE(AnimationDriver) {}

void AnimationDriver::OnEnable() { gameObject().scene().engine().GetSystem<AnimationSystem>().Add(this); }

void AnimationDriver::OnDisable() { gameObject().scene().engine().GetSystem<AnimationSystem>().Remove(this); }

void AnimationSystem::Add(AnimationDriver* d) {
  // Adding a driver twice has no effect; otherwise it would play at double speed.
  for (const auto& r : drivers_)
    if (r.get() == d) return;
  drivers_.emplace_back(d);
}

void AnimationSystem::Remove(AnimationDriver* d) {
  if (stepping_) {
    for (Ref<AnimationDriver>& r : drivers_)
      if (r.get() == d) r.reset();
    return;
  }
  std::erase_if(drivers_, [d](const Ref<AnimationDriver>& r) { return r.get() == d || !r; });
}

void AnimationSystem::OnAfterRoutines() {
  // The drivers added now, by index (what is added meanwhile plays from the next frame; what
  // leaves is blanked and skipped).
  const TimeState& time = Engine::get().time();
  stepping_ = true;
  const size_t n = drivers_.size();
  for (size_t i = 0; i < n; ++i) {
    // Read by index each time, because an Add during Animate may move the vector's storage.
    AnimationDriver* d = drivers_[i].get();
    if (!d || !d->isActiveAndEnabled()) continue;
    Guarded(d, "Animate", [&] { d->Animate(time); });
  }
  stepping_ = false;
  std::erase_if(drivers_, [](const Ref<AnimationDriver>& r) { return !r; });
}

}  // namespace engine
