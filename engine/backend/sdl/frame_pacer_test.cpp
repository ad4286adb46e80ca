#include "engine/backend/sdl/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::sdl {
namespace {

TEST(FramePacerTest, FramesComeAtTheDisplaysRateAndTheRestOfEachIsSlept) {
  struct Case {
    int displayHz, maxFps;
    double period;
  };
  const std::vector<Case> cases = {
      {60, 0, 1.0 / 60},
      {144, 0, 1.0 / 144},
      {0, 0, 1.0 / 60},     // a display that does not say: 60 Hz
      {144, 60, 1.0 / 60},  // a cap below the display's rate
      {30, 60, 1.0 / 30},   // a cap above it changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.displayHz << " Hz, cap " << c.maxFps);
    const FramePacer pacer(false, c.displayHz, c.maxFps);
    EXPECT_DOUBLE_EQ(pacer.period(), c.period);
    EXPECT_NEAR(pacer.SleepAfter(0.004), c.period - 0.004, 1e-12);
    EXPECT_NEAR(pacer.SleepAfter(c.period * 0.9), c.period * 0.1, 1e-12);
    EXPECT_EQ(pacer.SleepAfter(c.period), 0);
    EXPECT_EQ(pacer.SleepAfter(0.25), 0);  // a slow frame: the next starts at once
  }
  EXPECT_NEAR(FramePacer(false, 60, 0).SleepAfter(-1), 1.0 / 60, 1e-12);  // a clock that went back
}

// With vertical sync the present itself holds a frame to the display's period; a frame that took
// under half of it was not held (a driver that claims vertical sync and does not wait) and is
// slept after, so it does not spin either.
TEST(FramePacerTest, WithVerticalSyncOnlyAFrameThePresentDidNotHoldIsSleptAfter) {
  const FramePacer pacer(true, 60, 0);
  EXPECT_EQ(pacer.SleepAfter(0.016), 0);
  EXPECT_EQ(pacer.SleepAfter(0.010), 0);
  EXPECT_NEAR(pacer.SleepAfter(0.002), 1.0 / 60 - 0.002, 1e-12);
}

}  // namespace
}  // namespace engine::sdl
