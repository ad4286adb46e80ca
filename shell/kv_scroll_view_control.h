#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace engine {
class ScrollBar;
}

// Arrow buttons of a scroll view: each press glides the scroll bar `Step` back or on over one
// second of game time.
class KvScrollViewControl : public engine::Component {
  ENGINE_TYPE(KvScrollViewControl, engine::Component)

 public:
  engine::Ref<engine::ScrollBar> Target;
  float Step = 0.1f;

  // Toward value - Step; each press starts a glide of its own.
  void Increment();
  // Toward value + Step.
  void Decrement();

  // Glides `bar` from `from` to `to`: with T = |to - from| x `time`, each frame while the
  // accumulated t <= T the value is the interpolation at min(1, speedUp x t / T), and t grows by
  // T x the frame's game time. With `endOnTarget` the target is set once t passes T. A glide of
  // no length (T = 0) sets the target and ends.
  static engine::Routine SmoothScroll(engine::Ref<engine::ScrollBar> bar, float from, float to, float time, float speedUp,
                                      bool endOnTarget);

 private:
  void ScrollBy(float delta);
};
