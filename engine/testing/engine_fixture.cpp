#include "engine/testing/engine_fixture.h"

#include "engine/core/paths.h"
#include "engine/platform/scripted_web_transport.h"
#include "engine/platform/web_request.h"
#include "engine/render/screen.h"

namespace engine::testing {

EngineFixture::EngineFixture() {
  // Warnings and errors still reach stderr so a failing test shows them; info stays quiet.
  Debug::SetEnabled(true);
  Debug::SetInfoEnabled(true);
  Debug::SetStderr(true, LogLevel::Warning);
  Random::InitState(1);
  // Memory-only saves and a fixed screen unless a test says otherwise.
  Paths::SetDataFolder({});
  Screen::SetSize(1920, 1080);
  engine_ = std::make_unique<Engine>();
  NoNetwork();
}

EngineFixture::~EngineFixture() { engine_.reset(); }

void EngineFixture::RestartEngine() {
  engine_.reset();
  engine_ = std::make_unique<Engine>();
  NoNetwork();
}

std::optional<BuiltContent> EngineFixture::LoadContent(std::string_view text, const std::string& fileName) {
  ContentTargets targets;
  targets.scene = &scene();
  targets.settings = &engine().settings();
  std::string error;
  std::optional<BuiltContent> built = ContentDocument::Build(text, fileName, targets, error);
  if (!built) {
    ADD_FAILURE() << error;
    return built;
  }
  std::vector<Asset*> assets;
  for (const auto& a : built->assets) assets.push_back(a.get());
  ContentDocument::Wake(assets, built->roots);
  return built;
}

// Tests never reach the real network: web requests go to a scripted transport that answers only
// what a test tells it to.
void EngineFixture::NoNetwork() { engine_->GetSystem<WebSystem>().SetTransport(std::make_unique<ScriptedWebTransport>()); }

}  // namespace engine::testing
