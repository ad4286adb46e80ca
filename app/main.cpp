// The game executable: window by default (when built with the window backend), --headless for a
// run on the virtual clock with no display.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <malloc.h>
#include <signal.h>
#include <string.h>

#include "engine/backend/headless/headless_runner.h"
#ifdef ESCAPE_ROOM_WINDOW
#include "engine/backend/sdl/window_runner.h"
#endif
#include "engine/content/content_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/data/atomic_file.h"
#include "engine/data/data_folder_lock.h"
#include "engine/data/preferences.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "shell/level_order.h"
#include "shell/run_summary.h"

namespace {

void Usage() {
  std::printf(
      "usage: escape-room [--headless] [--content DIR] [--data-dir DIR] [--seconds N] [--script FILE]\n"
      "                   [--size WxH] [--screenshot FILE] [--seed N] [--level NAME] [--verbose]\n"
      "  --headless        run on the virtual clock with no window; it ends with a line saying\n"
      "                    what the run did (the offices won, the coins)\n"
      "  --content DIR     the content folder (default: content)\n"
      "  --data-dir DIR    where saves and the log go\n"
      "  --seconds N       length of the run in seconds (headless default 10, or until 2 s after a\n"
      "                    script's end; the window runs until closed)\n"
      "  --script FILE     run headless with input played from FILE (format in README.md, Running)\n"
      "  --size WxH        the window's size in pixels (default 1280x720)\n"
      "  --screenshot FILE save the window's last frame as a PNG when the run ends\n"
      "  --seed N          seed the random source with N (default: from the clock; 1 for --script)\n"
      "  --level NAME      play the level NAME (Office_01_05) next: the saves of the data folder are\n"
      "                    set to have won the levels before it, so Play opens it\n"
      "  --verbose         print every log line on the terminal (else only warnings and errors;\n"
      "                    every line goes to escape-room.log in the data folder)\n"
      "Exits 0 after a run (also one ended by SIGTERM, SIGINT or SIGHUP, which saves first), 1 when\n"
      "the scene cannot be loaded, the data folder cannot be used or another copy uses it, or the\n"
      "last save failed, 2 for bad arguments.\n");
}

// --data-dir, else $XDG_DATA_HOME/escape-room, else ~/.local/share/escape-room.
std::filesystem::path DataFolder(const std::string& given) {
  if (!given.empty()) return given;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "escape-room";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local/share/escape-room";
  return {};
}

// "1280x720" -> {1280, 720}; false when it is not two positive sizes.
bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  char* end = nullptr;
  const long w = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + x) return false;
  const long h = std::strtol(text.c_str() + x + 1, &end, 10);
  if (*end || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
  width = int(w);
  height = int(h);
  return true;
}

// A number of seconds, 0 or more; false for anything else.
bool ParseSeconds(const std::string& text, double& seconds) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end || !std::isfinite(v) || v < 0) return false;
  seconds = v;
  return true;
}

// Makes the data folder when it is missing; why it cannot be used, or empty when it can.
std::string UnusableFolder(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(folder, ec)) && !fs::exists(fs::status(folder, ec)))
    return "it is a symbolic link to nothing";
  fs::create_directories(folder, ec);
  if (ec) return ec.message();
  if (!fs::is_directory(folder, ec)) return "it is not a folder";
  return {};
}

// The log in the data folder. An entry there that is not a file (a folder, a FIFO) is set aside,
// as a prefs.json that cannot be read is, and a new log file takes its place.
void OpenLog(const std::filesystem::path& file) {
  std::string error;
  if (engine::Debug::SetFile(file.string(), &error)) return;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::regular) {
    engine::Debug::LogWarning("The log file " + file.string() + " cannot be opened (" + error + "); logging to stderr only");
    return;
  }
  std::string moveError;
  const std::optional<std::filesystem::path> aside = engine::SetAside(file, &moveError);
  if (!aside || !engine::Debug::SetFile(file.string(), &error)) {
    engine::Debug::LogWarning("The log file " + file.string() + " is not a regular file and cannot be replaced (" +
                              (aside ? error : moveError) + "); logging to stderr only");
    return;
  }
  engine::Debug::LogWarning("The log file " + file.string() + " was not a regular file; moved to " +
                            aside->filename().string());
}

// Quits the engine, which saves. 0, or 1 after saying so when that last save failed (a full
// disk): what changed since the last good save is lost, and the caller should know.
// `closing`, when given, is the run's last line on the terminal (what the run did).
int QuitAndReport(engine::Engine& engine, const std::string& closing = {}) {
  engine.Quit();
  engine::PreferencesStore& preferences = engine.GetSystem<engine::PreferencesStore>();
  preferences.Save();  // what the last hooks of the quit changed
  const bool failed = !preferences.lastSaveError().empty();
  if (failed)
    engine::Debug::LogError("The last save failed (" + preferences.lastSaveError() +
                            "); what changed since the last good save is lost; exiting with status 1");
  if (!closing.empty()) engine::Debug::Report(closing);
  return failed ? 1 : 0;
}

// A whole number from 0 to 2^64 - 1; false for anything else.
bool ParseSeed(const std::string& text, uint64_t& seed) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (*end || errno == ERANGE) return false;
  seed = uint64_t(v);
  return true;
}

std::string SignalName(int signal) {
  const char* name = sigabbrev_np(signal);
  return name ? std::string("SIG") + name : "signal " + std::to_string(signal);
}

}  // namespace

int main(int argc, char** argv) {
  // Content files are read whole and let go once parsed (ContentDocument::BuildTaking): from the
  // heap rather than a mapping of their own, their memory then serves what is built from them.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // No fast bins: small blocks freed past the thread cache are merged at once, rather than each
  // request of 1 KiB or more sweeping every fast bin first (a launch makes a few dozen).
  mallopt(M_MXFAST, 0);
  // Output piped to a reader that leaves early (`| grep -m1`): the writes fail, the run goes on.
  signal(SIGPIPE, SIG_IGN);
  // The terminal shows warnings and errors (every line with --verbose); the log file gets all.
  engine::Debug::SetStderr(true, engine::LogLevel::Warning);
  std::string contentDir = "content";
  std::string dataDir;
  bool headless = false;
  double seconds = -1;
  std::string scriptFile;
  std::string screenshot;
  std::optional<uint64_t> seed;
  int width = 1280, height = 720;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--headless") headless = true;
    else if (a == "--verbose") engine::Debug::SetStderr(true, engine::LogLevel::Info);
    else if (a == "--content") contentDir = next();
    else if (a == "--data-dir") dataDir = next();
    else if (a == "--seconds") {
      const std::string value = next();
      if (!ParseSeconds(value, seconds)) {
        std::fprintf(stderr, "--seconds needs a number of seconds (0 or more), not '%s'\n",
                     engine::Debug::Excerpt(value).c_str());
        return 2;
      }
    }
    else if (a == "--script") scriptFile = next();
    else if (a == "--level") LevelOrder::launchLevel = next();
    else if (a == "--screenshot") screenshot = next();
    else if (a == "--seed") {
      const std::string value = next();
      uint64_t given = 0;
      if (!ParseSeed(value, given)) {
        std::fprintf(stderr, "--seed needs a whole number (0 or more), not '%s'\n", engine::Debug::Excerpt(value).c_str());
        return 2;
      }
      seed = given;
    }
    else if (a == "--size") {
      if (!ParseSize(next(), width, height)) {
        std::fprintf(stderr, "--size needs WIDTHxHEIGHT, for example 1280x720\n");
        return 2;
      }
    }
    else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "unknown argument: %s\n", a.c_str());
      Usage();
      return 2;
    }
  }
  if (!scriptFile.empty()) headless = true;
#ifndef ESCAPE_ROOM_WINDOW
  if (!headless) {
    engine::Debug::LogWarning("This build has no window backend; running headless");
    headless = true;
  }
#endif

  std::error_code ec;
  if (!std::filesystem::is_directory(contentDir, ec)) {
    std::fprintf(stderr, "The content folder '%s' is not a folder (give --content DIR)\n",
                 engine::Debug::Excerpt(contentDir).c_str());
    return 2;
  }

  const std::filesystem::path data = DataFolder(dataDir);
  const std::string unusable = data.empty() ? "no HOME" : UnusableFolder(data);
  if (!unusable.empty() && !dataDir.empty()) {
    // Asked for by name: a run that saved nothing there would look like one that did.
    std::fprintf(stderr, "escape-room: the data folder '%s' cannot be used (%s); stopping\n",
                 engine::Debug::Excerpt(dataDir, 120).c_str(), unusable.c_str());
    return 1;
  }
  // One copy per data folder: two would write over each other's saves.
  engine::DataFolderLock lock;
  if (!unusable.empty()) {
    engine::Debug::LogWarning("No data folder (" + unusable + "); nothing will be saved");
  } else {
    std::string error;
    if (!lock.Acquire(data, &error)) {
      std::fprintf(stderr, "escape-room: %s; stopping\n", error.c_str());
      return 1;
    }
    engine::Paths::SetDataFolder(data);
    OpenLog(data / "escape-room.log");
    engine::DataFolderLock::RemoveStaleTemporaryFiles(data);
  }
  engine::Paths::SetContentFolder(contentDir);

  // Refills, scatters and scrambles differ from launch to launch; a scripted run plays the same
  // every time. The log names the seed, so that --seed can play a run again.
  const uint64_t randomSeed = seed ? *seed : !scriptFile.empty() ? 1 : engine::Random::ClockSeed();
  engine::Random::InitState(randomSeed);
  engine::Debug::Log("Random seed " + std::to_string(randomSeed));

  engine::Engine engine;
  double defaultSeconds = 10;
  if (!scriptFile.empty()) {
    std::string error;
    auto script = engine::ScriptedInputSource::Load(scriptFile, &error);
    if (!script) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    // Without --seconds a scripted run lasts until 2 s after the script's end.
    defaultSeconds = std::max(defaultSeconds, static_cast<double>(script->endFrame()) * engine::HeadlessRunner::kDefaultFrame + 2.0);
    engine.GetSystem<engine::InputSystem>().SetSource(std::move(script));
  }
  engine.GetSystem<engine::PreferencesStore>();  // the saves are read at start
  // False (the error is logged) when the scene cannot be had: the run stops, exiting 1.
  auto loadScene = [&] {
    if (!engine.GetSystem<engine::ContentSystem>().LoadScene()) return false;
    engine::Debug::Log("Scene loaded from " + contentDir);
    return true;
  };

#ifdef ESCAPE_ROOM_WINDOW
  if (!headless) {
    engine::sdl::WindowRunner window(engine);
    engine::sdl::WindowOptions options;
    options.width = width;
    options.height = height;
    options.seconds = seconds > 0 ? seconds : 0;
    options.screenshot = screenshot;
    if (!window.Open(options)) return 1;
    if (!loadScene()) return 1;  // after the window gave the screen its size
    window.Run();
    return QuitAndReport(engine);
  }
#endif
  if (!screenshot.empty()) engine::Debug::LogWarning("--screenshot needs the window; a headless run draws nothing");
  // A terminal's Ctrl-C or a process manager's stop ends the run as a closed window does.
  engine::HeadlessRunner::CatchStopSignals();
  if (!loadScene()) return 1;
  RunSummary summary;
  summary.Begin();
  engine::HeadlessRunner runner(engine);
  runner.RunFor(seconds >= 0 ? seconds : defaultSeconds);
  std::string closing = summary.End();
  if (const int signal = engine::HeadlessRunner::stopSignal()) {
    engine::Debug::Log("Stopped by " + SignalName(signal) + "; saving and quitting");
    closing = "Stopped by " + SignalName(signal) + ". " + closing;
  }
  return QuitAndReport(engine, closing);
}
