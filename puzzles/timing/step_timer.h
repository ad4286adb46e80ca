#pragma once

#include <cstdint>

// A counter of frame time toward steps of a fixed period, for the timing puzzles' routines.
//
// Tick() adds the frame's game time, the first time in the call that starts the count (as the
// timed steps of MinigameHelpers do), and returns how many steps fell due: step k falls due in the
// first call whose accumulated time reaches k periods. The remainder carries over, so ten 0.2 s
// steps take 2 s on any frame length (at 1/64 s frames the steps end after 13, 26, 39, 52, 64, ...
// frames). A press read k frames after the press that started a count sees the steps due by then:
// a release 3.2 s after the press finds the fourth 0.8 s step taken.
//
// A period that is not above 0 makes one step per call.
class StepTimer {
 public:
  explicit StepTimer(float period) : period_(period) {}

  // Adds this frame's game time; the steps now due (0, normally 1, more on a long frame).
  int Tick();
  // Adds `seconds`; the steps now due.
  int Add(double seconds);

  // Steps taken so far.
  int64_t steps() const { return steps_; }

 private:
  double period_;
  double elapsed_ = 0;
  int64_t steps_ = 0;
};
