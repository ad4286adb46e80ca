/*
 * Reads the clocks of whichever engine is current at the moment of the call, narrowing doubles to
 * float where the reader returns float; SetTimeScale is the one call that writes.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace engine {

namespace {
const TimeState& Current() {
  // Served while no engine is current: times 0, timeScale 1, fixedDeltaTime 0.02. Static, because
  // callers get a reference.
  static const TimeState none;
  Engine* e = Engine::current();
  return e ? e->time() : none;
}
}  // namespace

float Time::time() { return float(Current().time); }
float Time::deltaTime() { return float(Current().deltaTime); }
float Time::unscaledTime() { return float(Current().unscaledTime); }
float Time::unscaledDeltaTime() { return float(Current().unscaledDeltaTime); }
float Time::realtimeSinceStartup() { return float(Current().realtimeSinceStartup); }
double Time::realtimeSinceStartupAsDouble() { return Current().realtimeSinceStartup; }
float Time::fixedDeltaTime() { return float(Current().fixedDeltaTime); }
float Time::timeScale() { return float(Current().timeScale); }
void Time::SetTimeScale(float scale) {
  // A scale of -1 is stored as 0.
  if (Engine* e = Engine::current()) e->time().timeScale = scale < 0 ? 0 : scale;
}
uint64_t Time::frameCount() { return Current().frameCount; }
const TimeState& Time::state() { return Current(); }

}  // namespace engine
