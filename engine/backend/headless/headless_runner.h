#pragma once

#include "engine/core/engine.h"

namespace engine {

// Drives an engine on its virtual clock at a fixed frame length, with no display.
class HeadlessRunner {
 public:
  explicit HeadlessRunner(Engine& engine, double frame = 1.0 / 60) : engine_(engine), frame_(frame) {}

  // Runs frames until `seconds` of real time have passed or the game asks to quit.
  void RunFor(double seconds);
  int framesRun() const { return frames_; }

 private:
  Engine& engine_;
  double frame_;
  int frames_ = 0;
};

}  // namespace engine
