#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/backend/sdl/frame_pacer.h"
#include "engine/core/engine.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::sdl {

class SdlFonts;
class SdlInputSource;
class SdlSceneRenderer;

// Draws the frame in the render phase, after the UI layout (the window runner installs it).
class WindowFrameSystem : public System {
 public:
  int order() const override { return 1000; }
  void OnRender() override {
    if (draw) draw();
  }
  std::function<void()> draw;
};

struct WindowOptions {
  std::string title = "Escape Room";
  int width = 1280;
  int height = 720;
  // Real seconds after which the run ends by itself; 0 runs until the window is closed.
  double seconds = 0;
  // When set, the last frame drawn is saved there as a PNG when the run ends.
  std::string screenshot;
  // Longest frame the clock accepts; a longer stall counts as this long.
  double maxFrame = 0.1;
  // Frames per second at most; 0 for no cap. Without vertical sync the display's rate paces the
  // frames in any case (see FramePacer).
  int maxFps = 0;
};

// Plays an engine in an SDL2 window on the real clock: one Engine::Step per frame, the frame
// drawn in the render phase and shown. The window's mouse, touch and keys feed the engine's input
// (see SdlInputSource), its size is the engine's Screen (at start and on every resize), sound
// goes through SDL2_mixer when there is an audio device, and texts are set with SDL2_ttf.
//
// The run ends when the window is closed (or the process is asked to end), when the game asks
// to quit, or after WindowOptions::seconds. Losing the focus tells the game (SetFocused); a
// minimized window pauses it (SetPaused) and no frames run until it is shown again.
class WindowRunner {
 public:
  explicit WindowRunner(Engine& engine);
  ~WindowRunner();
  WindowRunner(const WindowRunner&) = delete;
  WindowRunner& operator=(const WindowRunner&) = delete;

  // Opens the window; false with a log line when there is no display.
  bool Open(const WindowOptions& options);
  // Runs until the end; returns the frames run.
  int Run();
  // Saves what the window shows now as a PNG; false with a log line on failure.
  bool SaveScreenshot(const std::string& path);

 private:
  void HandleEvents();
  void UpdateSize();
  void DrawFrame();

  Engine& engine_;
  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::shared_ptr<SdlFonts> fonts_;
  std::unique_ptr<SdlSceneRenderer> scene_;
  SdlInputSource* input_ = nullptr;  // owned by the input system
  int width_ = 0, height_ = 0;
  bool minimized_ = false;
  bool closed_ = false;
  bool videoStarted_ = false;
  FramePacer pacer_{false, FramePacer::kDefaultDisplayHz, 0};
};

}  // namespace engine::sdl
