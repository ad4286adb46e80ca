#include "engine/testing/engine_fixture.h"

namespace engine::testing {

EngineFixture::EngineFixture() {
  // Warnings and errors still reach stderr so a failing test shows them; info stays quiet.
  Debug::SetEnabled(true);
  Debug::SetStderr(true, LogLevel::Warning);
  Random::InitState(1);
  engine_ = std::make_unique<Engine>();
}

EngineFixture::~EngineFixture() { engine_.reset(); }

void EngineFixture::RestartEngine() {
  engine_.reset();
  engine_ = std::make_unique<Engine>();
}

}  // namespace engine::testing
