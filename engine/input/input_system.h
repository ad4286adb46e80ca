#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_source.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine {

// Turns device events into the per-frame input state that Input exposes. At each input poll it
// reads its source (and whatever was pushed), then works out touch phases, key and button edges,
// the pointer and its axes.
//
// Touches keep their order of going down. A finger that goes down and up (or is lost) in one
// frame shows as Began in that frame and Ended in the next: its later events wait a frame. Key
// and button edges are per frame: a press and release in the same frame give both the down and
// the up edge.
//
// The pointer: the first finger to go down while no finger drives the pointer becomes its
// driver, and the pointer position, the primary button (0) and the axes follow that finger until
// it ends or is lost (a lost finger releases the button in the frame it goes). Without such a
// finger and with no touch at all, the mouse drives them; the pointer keeps its last position
// until the mouse moves or clicks. Axes are the pointer's movement this frame in pixels times
// kAxisPerPixel; the wheel axis is wheel notches times kWheelPerNotch.
class InputSystem : public System {
 public:
  static constexpr float kAxisPerPixel = 0.1f;
  static constexpr float kWheelPerNotch = 0.1f;
  static constexpr int kButtons = 3;

  InputSystem();
  ~InputSystem() override;
  int order() const override { return -100; }  // polled before every other system

  // The device read at each poll (the scripted source, or the window backend's); may be null.
  void SetSource(std::unique_ptr<InputSource> source);
  InputSource* source() const { return source_.get(); }
  // Queues an event for the next poll.
  void Push(const InputEvent& e) { queued_.push_back(e); }

  void OnPoll() override;

  const std::vector<Touch>& touches() const { return touches_; }
  bool key(KeyCode k) const { return Has(held_, k); }
  bool keyDown(KeyCode k) const { return Has(down_, k); }
  bool keyUp(KeyCode k) const { return Has(up_, k); }
  Vector2 pointerPosition() const { return pointer_; }
  bool button(int b) const { return b >= 0 && b < kButtons && button_[size_t(b)].held; }
  bool buttonDown(int b) const { return b >= 0 && b < kButtons && button_[size_t(b)].down; }
  bool buttonUp(int b) const { return b >= 0 && b < kButtons && button_[size_t(b)].up; }
  // Pointer movement this frame, axis units.
  Vector2 axes() const { return axes_; }
  // Wheel notches this frame.
  Vector2 scroll() const { return scroll_; }
  // Whether a mouse has reported anything (touch-only devices never do).
  bool mouseSeen() const { return mouseSeen_; }

 private:
  static constexpr size_t kKeys = 512;
  struct Edges {
    bool held = false, down = false, up = false;
  };
  static bool Has(const std::bitset<kKeys>& set, KeyCode k) {
    const int i = int(k);
    return i >= 0 && size_t(i) < kKeys && set[size_t(i)];
  }

  void BeginFrame();
  // False when the event must wait for the next frame.
  bool Apply(const InputEvent& e);
  void UpdatePointer();
  Touch* FindTouch(int finger);

  std::unique_ptr<InputSource> source_;
  std::vector<InputEvent> queued_;
  std::vector<InputEvent> deferred_;  // events of fingers that wait for the next frame
  std::vector<Touch> touches_;
  std::bitset<kKeys> held_, down_, up_;
  std::array<Edges, kButtons> mouse_{};   // the mouse alone
  std::array<Edges, kButtons> button_{};  // mouse and pointer finger together
  Vector2 mousePosition_{};
  Vector2 lastMousePosition_{};
  Vector2 pointer_{};
  Vector2 axes_{};
  Vector2 scroll_{};
  int pointerFinger_ = -1;  // finger driving the pointer, or -1
  bool pointerFingerHeld_ = false;
  bool mouseActed_ = false;  // the mouse moved or a button changed this frame
  bool mouseSeen_ = false;   // the mouse has reported anything at all
};

}  // namespace engine
