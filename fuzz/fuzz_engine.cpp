#include "fuzz/fuzz_engine.h"

#include <stdlib.h>

#include <filesystem>

#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/platform/scripted_web_transport.h"
#include "engine/platform/web_request.h"
#include "engine/render/screen.h"
#include "fuzz/fuzz_log_check.h"

namespace fuzzing {

FuzzEngine::FuzzEngine() {
  Content();
  engine::Random::InitState(1);
  engine::Paths::SetDataFolder({});
  engine::Screen::SetSize(1920, 1080);
  engine_ = std::make_unique<engine::Engine>();
  engine_->GetSystem<engine::WebSystem>().SetTransport(std::make_unique<engine::ScriptedWebTransport>());
}

FuzzEngine::~FuzzEngine() = default;  // the engine quits (its hooks run) and goes

namespace {

// Targets write every input into the copy: on a disk file system each rewrite waits for the disk
// (a file cut short and closed is flushed), so the copy goes to memory where the system has it.
bool PreferMemoryTempFolder() {
  std::error_code ec;
  if (!getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", ec)) setenv("TMPDIR", "/dev/shm", 0);
  return true;
}

}  // namespace

const engine::testing::TempFolder& FuzzEngine::Content() {
  static const bool memory = PreferMemoryTempFolder();
  (void)memory;
  static const engine::testing::TempFolder folder;
  static const bool copied = [] {
    std::filesystem::copy(ESCAPE_ROOM_SOURCE_DIR "/content", folder.path(), std::filesystem::copy_options::recursive);
    engine::Paths::SetContentFolder(folder.path());
    FuzzLogCheck::AddFolder(folder.path());
    return true;
  }();
  (void)copied;
  return folder;
}

}  // namespace fuzzing
