/*
 * Puts an engine on screen and drives it in real time. Open brings up SDL, the window, a renderer,
 * fonts, input and sound, and hooks them into the engine's systems; Run then loops over events,
 * one engine step and the sleep that is left. The loop does not draw directly: the step reaches
 * DrawFrame through the callback that Open puts into WindowFrameSystem. The destructor takes those
 * hooks out again before it releases what they use, and it also cleans up after an Open that
 * stopped halfway.
 */
#include "engine/backend/sdl/window_runner.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/audio/audio_system.h"
#include "engine/backend/sdl/sdl_audio_output.h"
#include "engine/backend/sdl/sdl_fonts.h"
#include "engine/backend/sdl/sdl_input_source.h"
#include "engine/backend/sdl/sdl_scene_renderer.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/render/screen.h"
#include "engine/ui/font.h"

namespace engine::sdl {

WindowRunner::WindowRunner(Engine& engine) : engine_(engine) {}

WindowRunner::~WindowRunner() {
  // The callback holds a pointer to this runner, and the engine lives on: a later step must not
  // call it.
  if (WindowFrameSystem* frame = engine_.FindSystem<WindowFrameSystem>()) frame->draw = nullptr;
  // Takes the source out only if it is still the one Open installed; input_ is compared here, not
  // followed.
  if (InputSystem* input = engine_.FindSystem<InputSystem>(); input && input_ && input->source() == input_)
    input->SetSource(nullptr);
  // No pointer to the output is kept, so the one to remove is recognised by its type.
  if (AudioSystem* audio = engine_.FindSystem<AudioSystem>(); audio && dynamic_cast<SdlAudioOutput*>(audio->output()))
    audio->SetOutput(nullptr);
  if (fonts_) FontMetrics::Install(nullptr);
  // The scene renderer was given the raw renderer and font pointers, so it goes first, then the
  // fonts, the renderer and last the window.
  scene_.reset();
  fonts_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) {
    IMG_Quit();
    SDL_Quit();
  }
}

// A false return leaves what was already made in the members, for the destructor to release.
bool WindowRunner::Open(const WindowOptions& options) {
  options_ = options;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::LogError(std::string("Window: cannot open a window (") + SDL_GetError() +
                    "); is there a display? Run with --headless to play without one");
    return false;
  }
  videoStarted_ = true;
  // Without a display SDL falls back to drawing off screen: nobody would see the window.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string video = driver ? driver : "";
  // The same driver is accepted when SDL_VIDEODRIVER is set: with SDL_VIDEODRIVER=dummy the run
  // goes ahead off screen, because it was asked for.
  if ((video == "offscreen" || video == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    Debug::LogError("Window: no display to open a window on (SDL found only its " + video +
                    " video driver); run with --headless to play without one");
    return false;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  // Asks for linear filtering. SDL reads this hint when a texture is created, so it is set before
  // anything can make one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options_.width), std::max(1, options_.height),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!window_) {
    Debug::LogError(std::string("Window: cannot open a window (") + SDL_GetError() + ")");
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 160, 90);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // A machine without an accelerated renderer still gets a window, drawn by the CPU.
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    Debug::LogError(std::string("Window: no renderer (") + SDL_GetError() + ")");
    return false;
  }

  fonts_ = SdlFonts::Open();
  // Missing fonts do not stop the run: the scene renderer is then built with a null font pointer.
  if (fonts_) FontMetrics::Install(fonts_);
  scene_ = std::make_unique<SdlSceneRenderer>(renderer_, fonts_.get());

  auto input = std::make_unique<SdlInputSource>();
  // The plain pointer is taken before the move hands ownership to the input system.
  input_ = input.get();
  engine_.GetSystem<InputSystem>().SetSource(std::move(input));
  if (auto audio = SdlAudioOutput::Open()) engine_.GetSystem<AudioSystem>().SetOutput(std::move(audio));
  engine_.GetSystem<WindowFrameSystem>().draw = [this] { DrawFrame(); };
  // Comes after renderer_ and input_ are set, since it reads the one and informs the other; Screen
  // thus has its size before the first step.
  UpdateSize();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  // Stays 0 when the window's display or its mode cannot be read. The pacer is told the vertical
  // sync the renderer really has, not the one requested.
  const int displayHz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
  pacer_ = FramePacer((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0, displayHz, options_.maxFps);
  Debug::Log("Window: " + std::to_string(width_) + "x" + std::to_string(height_) + " on " + video + ", drawn by the " +
             (info.name ? info.name : "unknown") + " renderer" +
             ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", in step with the display" : ", without vertical sync") +
             "; " + std::to_string(int(1 / pacer_.period() + 0.5)) + " frames a second at most");
  return true;
}

// Prefers the renderer's output size in pixels and falls back to the window's size when that fails
// or is empty. The floor of 1 keeps a zero size from reaching Screen and the input source.
void WindowRunner::UpdateSize() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  width_ = std::max(1, w);
  height_ = std::max(1, h);
  Screen::SetSize(width_, height_);
  if (input_) input_->SetWindowSize(width_, height_);
}

void WindowRunner::HandleEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      closed_ = true;
      continue;
    }
    if (e.type != SDL_WINDOWEVENT) {
      if (input_) input_->Handle(e);
      continue;
    }
    switch (e.window.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateSize(); break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: engine_.SetFocused(true); break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // The release of a key or touch held now may never arrive here, so what is held is
        // cancelled before the game hears of the lost focus.
        if (input_) input_->CancelAll();
        engine_.SetFocused(false);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        if (!minimized_) {
          minimized_ = true;
          if (input_) input_->CancelAll();
          engine_.SetPaused(true);
        }
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
        // One return to the screen can bring several of these events, and EXPOSED also comes with
        // plain repaints. The flag lets only the first after a minimize lift the pause, so a
        // repaint cannot end a pause set elsewhere.
        if (minimized_) {
          minimized_ = false;
          engine_.SetPaused(false);
        }
        break;
      case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
      default: break;
    }
  }
}

void WindowRunner::DrawFrame() {
  if (!scene_) return;
  scene_->Draw(engine_.scene(), width_, height_);
  // With vertical sync this call may wait for the display; that wait falls inside the time Run
  // measures for the frame.
  SDL_RenderPresent(renderer_);
}

int WindowRunner::Run() {
  if (!renderer_) return 0;
  const double frequency = double(SDL_GetPerformanceFrequency());
  const uint64_t start = SDL_GetPerformanceCounter();
  uint64_t last = start;
  int frames = 0;
  while (!closed_ && !engine_.quitRequested()) {
    HandleEvents();
    if (closed_) break;
    if (minimized_) {
      // With a null event SDL leaves what arrived in the queue, for HandleEvents to take.
      // Resetting last keeps the minimized time out of the next step.
      SDL_WaitEventTimeout(nullptr, 100);
      last = SDL_GetPerformanceCounter();
      continue;
    }
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    // The first frame measures almost nothing and counts as 0.0001 s; a stall of 2 s counts as 0.1
    // s with the default maxFrame. std::clamp needs maxFrame to be no less than 0.0001.
    const double dt = std::clamp(double(frameStart - last) / frequency, 1e-4, options_.maxFrame);
    last = frameStart;
    engine_.Step(dt);
    ++frames;
    // Counted from the start of Run, minimized time included, and tested after the step, so even a
    // very short limit runs one frame.
    if (options_.seconds > 0 && double(SDL_GetPerformanceCounter() - start) / frequency >= options_.seconds) break;
    // The rest of a frame the present did not hold to the display's period is slept, not spun.
    const double rest = pacer_.SleepAfter(double(SDL_GetPerformanceCounter() - frameStart) / frequency);
    if (rest > 0) std::this_thread::sleep_for(std::chrono::duration<double>(rest));
  }
  if (!options_.screenshot.empty()) SaveScreenshot(options_.screenshot);
  return frames;
}

bool WindowRunner::SaveScreenshot(const std::string& path) {
  if (!scene_) return false;
  // Draws again because the back buffer's content is not defined after a present; the pixels are
  // read before the present below.
  scene_->Draw(engine_.scene(), width_, height_);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  // The order of the tests matters: the surface is used only once it is known to exist, and the
  // file is written only after the pixels were read.
  bool ok = surface && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0 &&
            IMG_SavePNG(surface, path.c_str()) == 0;
  if (ok) Debug::Log("Screenshot saved to " + path);
  else Debug::LogError("Screenshot to " + path + " failed (" + SDL_GetError() + ")");
  if (surface) SDL_FreeSurface(surface);
  SDL_RenderPresent(renderer_);
  return ok;
}

}  // namespace engine::sdl
