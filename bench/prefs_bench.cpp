// A preferences save of 500 keys against writing the same bytes with fsync and rename.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/data/preferences.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path;
  Folder() {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string that
    // ends in them.
    std::string pattern = (fs::temp_directory_path() / "escape-room-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Folder() { fs::remove_all(path); }
};

// Keys like the game's: level states, markers, a wallet as JSON, volumes.
void Fill(engine::PreferencesStore& store) {
  for (int i = 0; i < 500; ++i) {
    const std::string key = "key_" + std::to_string(i);
    // The remainder picks the type: key_0 is an int, key_1 a float, key_2 a JSON string, giving
    // 167, 167 and 166 keys.
    if (i % 3 == 0) store.SetInt(key, i * 7);
    else if (i % 3 == 1) store.SetFloat(key, float(i) / 3);
    else store.SetString(key, R"({"coinsBalance":250,"hintsBalance":3,"level":")" + std::to_string(i) + "\"}");
  }
}

void BM_PreferencesSave(benchmark::State& state) {
  Folder folder;
  engine::PreferencesStore store(folder.path);
  Fill(store);
  int i = 0;
  for (auto _ : state) {
    // The count starts at 1 and rises, so each save has a changed value; key_0 is already an int,
    // so the store stays at 500 keys.
    store.SetInt("key_0", ++i);
    if (!store.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_PreferencesSave)->Unit(benchmark::kMicrosecond);

void BM_RawWriteFsyncRename(benchmark::State& state) {
  Folder folder;
  engine::PreferencesStore memory{fs::path()};
  Fill(memory);
  // Serialised once before the loop, so the timing covers file work only.
  const std::string bytes = memory.Serialise();
  // Both names share a folder, which keeps the rename within one file system.
  const std::string target = (folder.path / "prefs.json").string(), temp = target + ".tmp";
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) state.SkipWithError("write failed");
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), target.c_str());
    // The file is synced before the rename; syncing the folder then makes the new name itself
    // durable.
    const int dir = ::open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
  }
  state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_RawWriteFsyncRename)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
