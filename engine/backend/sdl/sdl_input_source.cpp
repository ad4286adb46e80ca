/*
 * Turns SDL's mouse, wheel, key and touch events into engine input events. Handle translates each
 * SDL event as it arrives and queues the result in pending_, in order, until Poll passes the queue
 * on and empties it. The held state kept between events decides which downs, moves and lifts are
 * queued, and CancelAll uses it to close whatever is still open. SetWindowSize has to come first,
 * since positions are turned bottom-up and mirrored with that size.
 */
#include "engine/backend/sdl/sdl_input_source.h"

#include <algorithm>
#include <set>

namespace engine::sdl {

namespace {

using Type = InputEvent::Type;

constexpr int kMouseFinger = 0;
constexpr int kPinchFinger = 1;
constexpr int kFirstTouchFinger = 2;

// A button without a number gives -1, and Handle drops it before it could index buttons_, which
// has three entries.
int ButtonOf(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

// Letters and digits go by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9 consecutive:
// SDLK_c lies 2 past SDLK_a and becomes KeyCode::A + 2.
std::optional<KeyCode> SdlInputSource::KeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (key - SDLK_0));
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    default: return std::nullopt;
  }
}

void SdlInputSource::SetWindowSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

// SDL counts pixels from the top left; the engine from the bottom left. A pixel's centre stands
// for it.
Vector2 SdlInputSource::Point(float x, float y) const { return {x + 0.5f, float(height_) - y - 0.5f}; }

Vector2 SdlInputSource::Mirror(Vector2 p) const { return Vector2{float(width_), float(height_)} - p; }

void SdlInputSource::Push(Type type, int id, Vector2 position, KeyCode key) {
  InputEvent e;
  e.type = type;
  e.id = id;
  e.position = position;
  e.key = key;
  pending_.push_back(e);
}

void SdlInputSource::StartPinch() {
  // Key repeats call this again while the key is held; without the test of pinching_ each would
  // put finger 1 down once more.
  if (pinching_ || !leftHeld_) return;
  pinching_ = true;
  Push(Type::FingerDown, kPinchFinger, Mirror(mouse_));
}

void SdlInputSource::EndPinch() {
  if (!pinching_) return;
  pinching_ = false;
  Push(Type::FingerUp, kPinchFinger, Mirror(mouse_));
}

void SdlInputSource::CancelAll() {
  if (pinching_) Push(Type::FingerCancel, kPinchFinger, Mirror(mouse_));
  if (leftHeld_) Push(Type::FingerCancel, kMouseFinger, mouse_);
  // Cleared so that the real releases, arriving later, find nothing held and lift no finger a
  // second time.
  pinching_ = leftHeld_ = pinchKeyHeld_ = false;
  for (int b = 0; b < 3; ++b)
    if (buttons_[b]) {
      buttons_[b] = false;
      Push(Type::MouseUp, b, mouse_);
    }
  for (const auto& [sdlId, finger] : touchFingers_) Push(Type::FingerCancel, finger, {});
  touchFingers_.clear();
  for (KeyCode key : keysHeld_) Push(Type::KeyUp, 0, {}, key);
  keysHeld_.clear();
}

int SdlInputSource::TouchFinger(SDL_FingerID id) {
  auto it = touchFingers_.find(id);
  if (it != touchFingers_.end()) return it->second;
  // The lowest free number from 2 up is taken: with 2 and 3 down a new touch gets 4, but once 2
  // has lifted the next one gets 2.
  std::set<int> used;
  for (const auto& [sdlId, finger] : touchFingers_) used.insert(finger);
  int finger = kFirstTouchFinger;
  while (used.count(finger)) ++finger;
  touchFingers_[id] = finger;
  return finger;
}

void SdlInputSource::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // a touch screen's copy of a finger
      mouse_ = Point(float(e.motion.x), float(e.motion.y));
      Push(Type::MouseMove, 0, mouse_);
      if (leftHeld_) Push(Type::FingerMove, kMouseFinger, mouse_);
      if (pinching_) Push(Type::FingerMove, kPinchFinger, Mirror(mouse_));
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      const int button = ButtonOf(e.button.button);
      if (button < 0) return;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // The press carries its own position, so the pointer is moved there first and the finger and
      // button events that follow use the right point.
      mouse_ = Point(float(e.button.x), float(e.button.y));
      Push(Type::MouseMove, 0, mouse_);
      if (button == 0 && down && !leftHeld_) {
        leftHeld_ = true;
        Push(Type::FingerDown, kMouseFinger, mouse_);
        if (pinchKeyHeld_) StartPinch();
      } else if (button == 0 && !down && leftHeld_) {
        EndPinch();
        leftHeld_ = false;
        Push(Type::FingerUp, kMouseFinger, mouse_);
      }
      // buttons_ lets only changes through: a release after CancelAll finds false already and
      // queues no MouseUp.
      if (buttons_[button] != down) {
        buttons_[button] = down;
        Push(down ? Type::MouseDown : Type::MouseUp, button, mouse_);
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Push(Type::Wheel, 0, Vector2{e.wheel.preciseX, e.wheel.preciseY} * sign);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      // KeyOf gives nothing for this key, so it steers the pinch without queuing a key event of
      // its own.
      if (e.key.keysym.sym == kPinchKey) {
        pinchKeyHeld_ = down;
        if (down) StartPinch();
        else EndPinch();
      }
      if (e.key.repeat) return;
      if (auto key = KeyOf(e.key.keysym.sym)) {
        if (down) keysHeld_.insert(*key);
        else keysHeld_.erase(*key);
        Push(down ? Type::KeyDown : Type::KeyUp, 0, {}, *key);
      }
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives touches as fractions of the window from the top left: (0.25, 0.25) in 400 x 200
      // is (100, 150) from the bottom left.
      const Vector2 p{e.tfinger.x * float(width_), (1 - e.tfinger.y) * float(height_)};
      if (e.type == SDL_FINGERDOWN) {
        Push(Type::FingerDown, TouchFinger(e.tfinger.fingerId), p);
      } else if (auto it = touchFingers_.find(e.tfinger.fingerId); it != touchFingers_.end()) {
        // A touch without a number, as after CancelAll, is passed over until it goes down again.
        // The number is freed only after the lift has been queued with it.
        Push(e.type == SDL_FINGERUP ? Type::FingerUp : Type::FingerMove, it->second, p);
        if (e.type == SDL_FINGERUP) touchFingers_.erase(it);
      }
      return;
    }
    default: return;
  }
}

void SdlInputSource::Poll(uint64_t /*frame*/, std::vector<InputEvent>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace engine::sdl
