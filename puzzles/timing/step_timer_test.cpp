#include "puzzles/timing/step_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The calls (1 = the first) in which a step falls due, counting 1/64 s frames.
std::vector<int> StepTimerDueCalls(float period, int calls) {
  StepTimer timer(period);
  std::vector<int> due;
  for (int call = 1; call <= calls; ++call)
    for (int n = timer.Add(1.0 / 64); n > 0; --n) due.push_back(call);
  return due;
}

TEST(StepTimer, StepKFallsInTheFirstFrameWhoseAccumulatedTimeReachesKPeriods) {
  struct Case {
    float period;
    int calls;
    std::vector<int> due;
  };
  const Case cases[] = {
      // 0.2 s: 12.8 frames each; the fifth step lands on 1 s exactly, ten make a lap of 2 s.
      {0.2f, 128, {13, 26, 39, 52, 64, 77, 90, 103, 116, 128}},
      {0.1f, 64, {7, 13, 20, 26, 32, 39, 45, 52, 58, 64}},
      {0.05f, 32, {4, 7, 10, 13, 16, 20, 23, 26, 29, 32}},
      // 0.8 s: the fourth step at 3.2 s (frame 205), the fifth at 4.0 s (frame 256).
      {0.8f, 256, {52, 103, 154, 205, 256}},
      // No length: one step per call.
      {0, 3, {1, 2, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(StepTimerDueCalls(c.period, c.calls), c.due) << c.period;
}

TEST(StepTimer, ALongFrameTakesEveryStepItCovers) {
  StepTimer timer(0.1f);
  EXPECT_EQ(timer.Add(0.35), 3);
  EXPECT_EQ(timer.Add(0.05), 1);  // 0.4 s
  EXPECT_EQ(timer.steps(), 4);
}

}  // namespace
