#include "engine/backend/headless/headless_runner.h"

namespace engine {

void HeadlessRunner::RunFor(double seconds) {
  const double end = engine_.time().realtimeSinceStartup + seconds;
  while (engine_.time().realtimeSinceStartup + 1e-9 < end && !engine_.quitRequested()) {
    engine_.Step(frame_);
    ++frames_;
  }
}

}  // namespace engine
