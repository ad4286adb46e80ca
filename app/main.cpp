// The game executable: window by default (when built with the window backend), --headless for a
// run on the virtual clock with no display.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backend/headless/headless_runner.h"
#ifdef ESCAPE_ROOM_WINDOW
#include "engine/backend/sdl/window_runner.h"
#endif
#include "engine/content/content_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/data/preferences.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"

namespace {

void Usage() {
  std::printf(
      "usage: escape-room [--headless] [--content DIR] [--data-dir DIR] [--seconds N] [--script FILE]\n"
      "                   [--size WxH] [--screenshot FILE]\n"
      "  --headless        run on the virtual clock with no window, printing the log\n"
      "  --content DIR     the content folder (default: content)\n"
      "  --data-dir DIR    where saves and the log go\n"
      "  --seconds N       length of the run in seconds (headless default 10, or until 2 s after a\n"
      "                    script's end; the window runs until closed)\n"
      "  --script FILE     run headless with input played from FILE (format in README.md, Running)\n"
      "  --size WxH        the window's size in pixels (default 1280x720)\n"
      "  --screenshot FILE save the window's last frame as a PNG when the run ends\n");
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

}  // namespace

int main(int argc, char** argv) {
  std::string contentDir = "content";
  std::string dataDir;
  bool headless = false;
  double seconds = -1;
  std::string scriptFile;
  std::string screenshot;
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
    else if (a == "--content") contentDir = next();
    else if (a == "--data-dir") dataDir = next();
    else if (a == "--seconds") seconds = std::atof(next().c_str());
    else if (a == "--script") scriptFile = next();
    else if (a == "--screenshot") screenshot = next();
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

  const std::filesystem::path data = DataFolder(dataDir);
  std::error_code ec;
  if (!data.empty()) std::filesystem::create_directories(data, ec);
  if (data.empty() || ec) {
    engine::Debug::LogWarning("No data folder (" + (data.empty() ? "no HOME" : ec.message()) + "); nothing will be saved");
  } else {
    engine::Paths::SetDataFolder(data);
    engine::Debug::SetFile((data / "escape-room.log").string());
  }
  engine::Paths::SetContentFolder(contentDir);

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
  auto loadScene = [&] {
    if (engine.GetSystem<engine::ContentSystem>().LoadScene()) engine::Debug::Log("Scene loaded from " + contentDir);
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
    loadScene();  // after the window gave the screen its size
    window.Run();
    engine.Quit();
    return 0;
  }
#endif
  if (!screenshot.empty()) engine::Debug::LogWarning("--screenshot needs the window; a headless run draws nothing");
  loadScene();
  engine::HeadlessRunner runner(engine);
  runner.RunFor(seconds >= 0 ? seconds : defaultSeconds);
  engine.Quit();
  return 0;
}
