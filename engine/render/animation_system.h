#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace engine {

// Base of the components the animation system steps once a frame (after routines, before late
// updates) while they are enabled on an active object.
class AnimationDriver : public Component {
  ENGINE_TYPE(AnimationDriver, Component)

 public:
  // Subclasses that override these call them.
  void OnEnable() override;
  void OnDisable() override;
  // One frame of playback.
  virtual void Animate(const TimeState& time) = 0;
};

class AnimationSystem : public System {
 public:
  void OnAfterRoutines() override;
  void Add(AnimationDriver* d);
  void Remove(AnimationDriver* d);
  size_t count() const { return drivers_.size(); }

 private:
  std::vector<Ref<AnimationDriver>> drivers_;
  bool stepping_ = false;  // drivers leaving meanwhile are blanked, not erased
};

}  // namespace engine
