#pragma once

namespace engine::sdl {

// How long the window waits after each frame, so that frames come at the display's rate (its
// refresh rate, 60 Hz when the display does not say; `maxFps`, when set, caps it) and a still
// screen does not run frames as fast as it can. Without vertical sync the rest of each frame is
// slept. With it the present waits for the display, so a frame takes its period by itself; one
// that took under half of it was not held back (a driver that claims vertical sync and does not
// wait) and is slept after too.
class FramePacer {
 public:
  FramePacer(bool presentsWaitForDisplay, int displayHz, int maxFps);

  // Seconds to sleep after a frame that took `spent` seconds; 0 when nothing is to be waited.
  double SleepAfter(double spent) const;
  double period() const { return period_; }

  static constexpr int kDefaultDisplayHz = 60;

 private:
  bool vsync_ = false;
  double period_ = 0;
};

}  // namespace engine::sdl
