// Loading a content file of 5,000 objects against parsing the same file with nlohmann-json alone
// (and with the engine's own reader).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_system.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/registration.h"
#include "engine/data/atomic_file.h"
#include "engine/data/json_value.h"

namespace bench {

// Times three ways of taking in one generated JSON scene file: the nlohmann parse, the engine's
// own parse, and a full load into a live scene. The file is written to a temporary folder on first
// use and shared by all three benchmarks, so their figures refer to identical text. Its objects
// carry the component declared here, whose registered field names must match the keys the
// generator writes. Each benchmark reports 5,000 items per iteration, one per object.
class Crate : public engine::Component {
  ENGINE_TYPE(Crate, engine::Component)

 public:
  int amount = 0;
  float weight = 1;
  std::string label;
  engine::Ref<engine::SceneObject> lid;
};

}  // namespace bench

ENGINE_REGISTER_TYPE(bench::Crate) {
  t.Field("amount", &bench::Crate::amount);
  t.Field("weight", &bench::Crate::weight);
  t.Field("label", &bench::Crate::label);
  t.Field("lid", &bench::Crate::lid);
}

namespace {

namespace fs = std::filesystem;

// 1,000 roots with four children each; every object has a component, every root a reference.
struct ContentFile {
  fs::path folder;
  ContentFile() {
    std::string pattern = (fs::temp_directory_path() / "escape-room-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    std::string text = "{\"objects\": [\n";
    for (int r = 0; r < 1000; ++r) {
      // Leaves the object's closing brace off, so the caller can append children to a root or
      // close a child at once. For i = 37 the position is [3, 2, 0].
      auto object = [&](int i, const std::string& extra) {
        return "{\"id\": \"o" + std::to_string(i) + "\", \"name\": \"Object " + std::to_string(i) +
               "\", \"position\": [" + std::to_string(i % 17) + ", " + std::to_string(i % 5) +
               ", 0], \"components\": [{\"type\": \"Crate\", \"fields\": {\"amount\": " + std::to_string(i) +
               ", \"weight\": 2.5, \"label\": \"crate " + std::to_string(i) + "\"" + extra + "}}]";
      };
      // Ids run in blocks of five: r = 2 gives root o10 with children o11 to o14, and its lid
      // refers to o11, which appears later in the text.
      const int id = r * 5;
      text += (r ? ",\n" : "") + object(id, ", \"lid\": {\"ref\": \"o" + std::to_string(id + 1) + "\"}") +
              ", \"children\": [";
      for (int c = 1; c <= 4; ++c) text += (c > 1 ? ", " : "") + object(id + c, "") + "}";
      text += "]}";
    }
    text += "\n]}\n";
    // The temporary stream closes at the end of this statement, so the text is flushed before a
    // benchmark reads it.
    std::ofstream(folder / "room.json") << text;
  }
  ~ContentFile() { fs::remove_all(folder); }
};

const ContentFile& File() {
  static ContentFile f;
  return f;
}

void BM_ParseWithNlohmann(benchmark::State& state) {
  const fs::path path = File().folder / "room.json";
  for (auto _ : state) {
    // Reading the file is inside the timed loop, as is freeing the parsed document at the end of
    // each pass.
    std::string text = *engine::ReadWholeFile(path);
    nlohmann::json doc = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_ParseWithNlohmann)->Unit(benchmark::kMillisecond);

// The engine's own reader on the same file: text to Value, and the tree freed.
void BM_ParseJson(benchmark::State& state) {
  const fs::path path = File().folder / "room.json";
  for (auto _ : state) {
    std::string text = *engine::ReadWholeFile(path);
    std::optional<engine::Value> doc = engine::ParseJson(text);
    benchmark::DoNotOptimize(doc);
  }
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_ParseJson)->Unit(benchmark::kMillisecond);

void BM_LoadContentFile(benchmark::State& state) {
  engine::Debug::SetStderr(true, engine::LogLevel::Warning);
  engine::Paths::SetContentFolder(File().folder);
  engine::Engine e;
  auto& content = e.GetSystem<engine::ContentSystem>();
  for (auto _ : state) {
    std::vector<engine::SceneObject*> roots;
    if (!content.LoadObjects("room.json", nullptr, &roots)) state.SkipWithError("the file did not load");
    state.PauseTiming();
    // Removes the loaded roots with the clock stopped, so teardown is not timed and the next pass
    // does not load on top of them.
    for (engine::SceneObject* o : roots) e.scene().DestroyImmediate(o);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_LoadContentFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
