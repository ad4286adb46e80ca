/*
 * Glides a scroll bar by a signed step: a press reads the bar's current value, and a routine then
 * writes an interpolated value each frame. The bar is looked up again after every wait, so a glide
 * just ends when the bar is gone.
 */
#include "shell/kv_scroll_view_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/ui/scroll_bar.h"

engine::Routine KvScrollViewControl::SmoothScroll(engine::Ref<engine::ScrollBar> bar, float from, float to, float time,
                                                  float speedUp, bool endOnTarget) {
  const float length = std::fabs(to - from) * time;
  if (!(length > 0)) {
    // The interpolation would divide by zero: go straight to the target.
    if (engine::ScrollBar* b = bar.get()) b->SetValue(to);
    co_return;
  }
  for (float t = 0; t <= length;) {
    engine::ScrollBar* b = bar.get();
    if (!b) co_return;
    b->SetValue(from + (to - from) * std::min(1.0f, speedUp * t / length));
    // Scaling by the length cancels it in t / length, which grows by the frame time alone: steps
    // of 0.1 and 0.5 both take one second.
    t += length * engine::Time::deltaTime();
    co_await engine::WaitForFrame();
  }
  if (endOnTarget)
    if (engine::ScrollBar* b = bar.get()) b->SetValue(to);
}

void KvScrollViewControl::ScrollBy(float delta) {
  engine::ScrollBar* bar = Target.get();
  if (!bar) return;
  const float from = bar->value();
  // Without `endOnTarget` the last value written can fall slightly short of the target.
  StartRoutine(SmoothScroll(Target, from, from + delta, 1, 1, false));
}

void KvScrollViewControl::Increment() { ScrollBy(-Step); }

void KvScrollViewControl::Decrement() { ScrollBy(Step); }

ENGINE_REGISTER_TYPE(KvScrollViewControl) {
  t.Field("Target", &KvScrollViewControl::Target);
  t.Field("Step", &KvScrollViewControl::Step);
  t.Method("Increment", &KvScrollViewControl::Increment);
  t.Method("Decrement", &KvScrollViewControl::Decrement);
}
