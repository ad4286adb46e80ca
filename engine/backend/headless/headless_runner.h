#pragma once

#include "engine/core/engine.h"

namespace engine {

// Drives an engine on its virtual clock at a fixed frame length, with no display.
class HeadlessRunner {
 public:
  static constexpr double kDefaultFrame = 1.0 / 60;

  explicit HeadlessRunner(Engine& engine, double frame = kDefaultFrame) : engine_(engine), frame_(frame) {}

  // Runs frames until `seconds` of real time have passed or the game asks to quit.
  void RunFor(double seconds);
  int framesRun() const { return frames_; }

 private:
  Engine& engine_;
  double frame_;
  int frames_ = 0;
};

}  // namespace engine
