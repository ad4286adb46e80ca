#pragma once

#include "engine/core/engine.h"

namespace engine {

// Drives an engine on its virtual clock at a fixed frame length, with no display.
class HeadlessRunner {
 public:
  static constexpr double kDefaultFrame = 1.0 / 60;

  explicit HeadlessRunner(Engine& engine, double frame = kDefaultFrame) : engine_(engine), frame_(frame) {}

  // Runs frames until `seconds` of real time have passed, the game asks to quit or a stop
  // signal arrives (see CatchStopSignals).
  void RunFor(double seconds);
  int framesRun() const { return frames_; }

  // From now on SIGTERM, SIGINT and SIGHUP end RunFor after the frame they arrive in, so the
  // caller can quit the engine (which saves) as a closed window does. A second signal while the
  // first is being handled has its default effect. Clears the record of an earlier signal.
  static void CatchStopSignals();
  // The stop signal that arrived since CatchStopSignals, 0 when none.
  static int stopSignal();

 private:
  Engine& engine_;
  double frame_;
  int frames_ = 0;
};

}  // namespace engine
