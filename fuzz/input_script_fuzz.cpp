// An input script from outside (escape-room --script): read as the executable reads it, then its
// first frames played through the input system. A fault is one short line naming the script
// and the line; a script that reads ends within the last frame a script may use.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "fuzz/fuzz_engine.h"
#include "fuzz/fuzz_log_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzLogCheck check;
  using engine::ScriptedInputSource;
  std::string error;
  std::unique_ptr<ScriptedInputSource> script =
      ScriptedInputSource::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "taps.txt", &error);
  if (!script) {
    if (error.rfind("taps.txt:", 0) != 0) fuzzing::FuzzLogCheck::Fail("a fault that does not name the script: " + error);
    check.Line(error);
    return 0;
  }
  if (script->endFrame() > ScriptedInputSource::kMaxFrame || script->lastFrame() > script->endFrame())
    fuzzing::FuzzLogCheck::Fail("a script that ends past the last frame");
  // The first frames, through the input system (touches, keys, pointer, pause and focus).
  constexpr int kFramesPlayed = 20;
  fuzzing::FuzzEngine engine;
  engine->GetSystem<engine::InputSystem>().SetSource(std::move(script));
  engine->RunFrames(kFramesPlayed, 1.0 / 60);
  return 0;
}
