/*
 * Fixes one frame period at construction, then turns each frame's measured duration into the sleep
 * that fills it up.
 */
#include "engine/backend/sdl/frame_pacer.h"

#include <algorithm>

namespace engine::sdl {

FramePacer::FramePacer(bool presentsWaitForDisplay, int displayHz, int maxFps) : vsync_(presentsWaitForDisplay) {
  int rate = displayHz > 0 ? displayHz : kDefaultDisplayHz;
  if (maxFps > 0) rate = std::min(rate, maxFps);
  period_ = 1.0 / rate;
}

double FramePacer::SleepAfter(double spent) const {
  // A negative duration would otherwise lengthen the sleep beyond one period.
  spent = std::max(0.0, spent);
  if (spent >= period_) return 0;
  if (vsync_ && spent > period_ / 2) return 0;  // the present waited for the display
  return period_ - spent;
}

}  // namespace engine::sdl
