#pragma once

#include <cstdint>

namespace engine {

enum class FramePhase { Idle, FixedStep, Input, Start, Update, FrameWaits, Tweens, LateUpdate, Render, EndOfFrame, Destroy };

// The clocks of one engine. Times are seconds; the headless backend steps them virtually.
struct TimeState {
  double time = 0;               // game time, scaled
  double deltaTime = 0;          // game delta of this frame (the fixed delta inside fixed steps)
  double unscaledTime = 0;
  double unscaledDeltaTime = 0;
  double realtimeSinceStartup = 0;
  double fixedTime = 0;
  double fixedDeltaTime = 0.02;
  double timeScale = 1;
  uint64_t frameCount = 0;
  uint64_t fixedStepCount = 0;
  bool inFixedStep = false;
  FramePhase phase = FramePhase::Idle;
};

// Static view of the current engine's clocks.
class Time {
 public:
  static float time();
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup();
  static double realtimeSinceStartupAsDouble();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static uint64_t frameCount();
  static const TimeState& state();
};

}  // namespace engine
