#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "engine/input/input_source.h"

namespace engine::sdl {

// The window's devices as the engine's input events. The window runner hands it every SDL event;
// the input system reads what gathered at its poll.
//
// The mouse is the mouse pointer (moves, buttons 0..2, the wheel) and, with its left button,
// finger 0. Holding the pinch key (Left Ctrl) while the left button is down adds finger 1,
// mirrored about the centre of the window: dragging away from the centre spreads the two
// fingers, towards it pinches them. Releasing the key lifts finger 1. Real touch screens give
// fingers of their own (from 2 upward; the mouse uses 0 and 1). Escape (and a phone's back key)
// is the back key.
class SdlInputSource : public InputSource {
 public:
  static constexpr SDL_Keycode kPinchKey = SDLK_LCTRL;

  // Window size in pixels (positions turn bottom-up with it).
  void SetWindowSize(int width, int height);
  void Handle(const SDL_Event& e);
  // The window lost the focus: fingers down are cancelled, buttons and keys held are released.
  void CancelAll();

  void Poll(uint64_t frame, std::vector<InputEvent>& out) override;

  // The engine's key for an SDL key; nothing for keys the engine does not know.
  static std::optional<KeyCode> KeyOf(SDL_Keycode key);

 private:
  Vector2 Point(float x, float y) const;
  Vector2 Mirror(Vector2 p) const;
  void Push(InputEvent::Type type, int id, Vector2 position, KeyCode key = KeyCode::None);
  void StartPinch();
  void EndPinch();
  int TouchFinger(SDL_FingerID id);

  std::vector<InputEvent> pending_;
  std::map<SDL_FingerID, int> touchFingers_;
  int width_ = 1;
  int height_ = 1;
  Vector2 mouse_{};
  bool leftHeld_ = false;
  bool pinching_ = false;
  bool pinchKeyHeld_ = false;
  bool buttons_[3] = {false, false, false};
  std::set<KeyCode> keysHeld_;
};

}  // namespace engine::sdl
