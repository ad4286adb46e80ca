#include "puzzles/timing/step_timer.h"

#include <cmath>

#include "engine/core/time.h"

namespace {

// Periods are authored as floats (0.1f is a hair above 0.1): a step is due once the accumulated
// time is within this of its multiple, far below any frame's length.
constexpr double kDueSlack = 1e-6;

}  // namespace

int StepTimer::Tick() { return Add(engine::Time::state().deltaTime); }

int StepTimer::Add(double seconds) {
  elapsed_ += seconds;
  if (period_ <= 0) {
    ++steps_;
    return 1;
  }
  const auto reached = int64_t(std::floor((elapsed_ + kDueSlack) / period_));
  if (reached <= steps_) return 0;
  const int64_t due = reached - steps_;
  steps_ = reached;
  return int(due);
}
