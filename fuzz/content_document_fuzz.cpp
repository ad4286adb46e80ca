// A content document from outside (a scene or a level file), loaded as the game loads one: built
// inactive, every reference resolved against the sample content's catalog, then woken; first as
// the scene (registries allowed), then as objects under the scene. The engine quits after each
// input, so the built tree is torn down too. The engine stays per input: building and quitting
// it is a small part of an input's time (its document's own parse is most of it), and a shared
// one would carry the tags, layers, data assets and templates of one input into the next.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/content/content_system.h"
#include "fuzz/fuzz_engine.h"
#include "fuzz/fuzz_log_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzLogCheck check;
  constexpr const char* kFile = "fuzz.json";
  fuzzing::FuzzEngine::Content().Write(kFile, std::string_view(reinterpret_cast<const char*>(data), size));
  fuzzing::FuzzEngine engine;
  engine::ContentSystem& content = engine->GetSystem<engine::ContentSystem>();
  content.LoadScene(kFile);
  content.LoadObjects(kFile);
  return 0;
}
