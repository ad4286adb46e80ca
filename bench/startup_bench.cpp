// The game's cold start, as whole processes: `escape-room --help`, and a headless launch of the
// bundled game that runs one frame and quits (on saves of an earlier launch, as most launches
// are), against the anchor: a program that links the same shared libraries and parses the same
// files the game reads up to its first frame (the scene, the catalog, the services' settings,
// the play list, the level it shows first, the texts, the two language files and the saves).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(ESCAPE_ROOM_SOURCE_DIR) / "content";

// The program of that name beside this one, when there is one (a copied set of builds compares
// as a whole), else the one it was built with.
std::string Beside(const char* name, const char* built) {
  std::error_code ec;
  const fs::path here = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && fs::is_regular_file(here.parent_path() / name, ec)) return (here.parent_path() / name).string();
  return built;
}
const std::string kGame = Beside("escape-room", ESCAPE_ROOM_EXECUTABLE);
const std::string kAnchor = Beside("startup_anchor", STARTUP_ANCHOR);

// Runs the program to its end with its output thrown away; its wall-clock seconds, or -1 when it
// could not start or failed.
double Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const auto t1 = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(t1 - t0).count();
}

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
  for (auto _ : state) {
    const double seconds = Run(args);
    if (seconds < 0) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(seconds);
  }
}

// A data folder that has seen a launch (for the run of the benchmark program).
struct SavesFolder {
  fs::path path;
  SavesFolder() {
    std::string pattern = (fs::temp_directory_path() / "escape-room-startup-XXXXXX").string();
    path = mkdtemp(pattern.data());
    Run({kGame, "--headless", "--content", kContent.string(), "--data-dir", path.string(),
         "--seconds", "0.01"});
  }
  ~SavesFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};
const fs::path& Saves() {
  static const SavesFolder folder;
  return folder.path;
}

void BM_GameHelp(benchmark::State& state) { Measure(state, {kGame, "--help"}); }
BENCHMARK(BM_GameHelp)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_GameFirstFrame(benchmark::State& state) {
  Measure(state, {kGame, "--headless", "--content", kContent.string(), "--data-dir", Saves().string(),
                  "--seconds", "0.01"});
}
BENCHMARK(BM_GameFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LibrariesAndFiles(benchmark::State& state) {
  std::vector<std::string> args = {kAnchor};
  for (const char* file : {"scene.json", "catalog.json", "services/services.json", "levels/levels.json",
                           "levels/office_01_06.json", "localization/texts.json", "resources/Localization/English.xml",
                           "resources/Lokalization/English.xml"})
    args.push_back((kContent / file).string());
  args.push_back((Saves() / "prefs.json").string());
  Measure(state, args);
}
BENCHMARK(BM_LibrariesAndFiles)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
