#include "engine/testing/engine_fixture.h"

#include "engine/core/paths.h"
#include "engine/render/screen.h"

namespace engine::testing {

EngineFixture::EngineFixture() {
  // Warnings and errors still reach stderr so a failing test shows them; info stays quiet.
  Debug::SetEnabled(true);
  Debug::SetStderr(true, LogLevel::Warning);
  Random::InitState(1);
  // Memory-only saves and a fixed screen unless a test says otherwise.
  Paths::SetDataFolder({});
  Screen::SetSize(1920, 1080);
  engine_ = std::make_unique<Engine>();
}

EngineFixture::~EngineFixture() { engine_.reset(); }

void EngineFixture::RestartEngine() {
  engine_.reset();
  engine_ = std::make_unique<Engine>();
}

}  // namespace engine::testing
