#include "engine/render/animation_system.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "engine/core/scene.h"

namespace engine {

ENGINE_REGISTER_TYPE(AnimationDriver) {}

void AnimationDriver::OnEnable() { gameObject().scene().engine().GetSystem<AnimationSystem>().Add(this); }

void AnimationDriver::OnDisable() { gameObject().scene().engine().GetSystem<AnimationSystem>().Remove(this); }

void AnimationSystem::Add(AnimationDriver* d) {
  for (const auto& r : drivers_)
    if (r.get() == d) return;
  drivers_.emplace_back(d);
}

void AnimationSystem::Remove(AnimationDriver* d) {
  std::erase_if(drivers_, [d](const Ref<AnimationDriver>& r) { return r.get() == d || !r; });
}

void AnimationSystem::OnAfterRoutines() {
  const std::vector<Ref<AnimationDriver>> snapshot = drivers_;
  const TimeState& time = Engine::get().time();
  for (const Ref<AnimationDriver>& r : snapshot) {
    AnimationDriver* d = r.get();
    if (!d || !d->isActiveAndEnabled()) continue;
    Guarded(d, "Animate", [&] { d->Animate(time); });
  }
  std::erase_if(drivers_, [](const Ref<AnimationDriver>& r) { return !r; });
}

}  // namespace engine
