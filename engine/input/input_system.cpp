/*
 * Folds each frame's device events into touches, key and button edges, and one pointer. OnPoll
 * fixes the order: BeginFrame ages last frame's state, Apply takes the events one at a time, and
 * UpdatePointer derives the pointer, buttons and axes from the result. An event that Apply refuses
 * goes into deferred_ and is tried first at the next poll, so a quick tap still shows its start
 * and its end in separate frames.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

namespace {

bool IsFingerEvent(InputEvent::Type t) {
  using T = InputEvent::Type;
  return t == T::FingerDown || t == T::FingerMove || t == T::FingerUp || t == T::FingerCancel || t == T::FingerLost;
}

bool IsOver(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; }

}  // namespace

InputSystem::InputSystem() = default;
InputSystem::~InputSystem() = default;

void InputSystem::SetSource(std::unique_ptr<InputSource> source) { source_ = std::move(source); }

// The result points into touches_, so adding or erasing a touch invalidates it.
Touch* InputSystem::FindTouch(int finger) {
  for (Touch& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

void InputSystem::BeginFrame() {
  // Finished touches must go before the loop below, which would turn them back into Stationary
  // ones.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(), IsOver), touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // The driver ended last frame. If its id stayed here, a new touch reusing that id would take the
  // pointer even when another finger went down first.
  if (pointerFinger_ >= 0 && !FindTouch(pointerFinger_)) {
    pointerFinger_ = -1;
    pointerFingerHeld_ = false;
  }
  down_.reset();
  up_.reset();
  for (Edges& e : mouse_) e.down = e.up = false;
  scroll_ = {};
  lastMousePosition_ = mousePosition_;
  mouseActed_ = false;
}

// A refused event has changed nothing, so it can be replayed whole next frame.
bool InputSystem::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::FingerDown: {
      if (Touch* t = FindTouch(e.id)) {
        if (IsOver(*t)) return false;  // lifted this frame: the new touch starts next frame
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        return true;
      }
      Touch t;
      t.fingerId = e.id;
      t.position = e.position;
      t.phase = TouchPhase::Began;
      touches_.push_back(t);
      return true;
    }
    case T::FingerMove: {
      Touch* t = FindTouch(e.id);
      if (!t || IsOver(*t) || e.position == t->position) return true;  // staying put is no move
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // Began outlives a move in the same frame, so the touch's first frame is still reported as
      // its start; the movement shows in deltaPosition only.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      return true;
    }
    case T::FingerUp:
    case T::FingerCancel: {
      Touch* t = FindTouch(e.id);
      if (!t || IsOver(*t)) return true;
      // Ending now would overwrite Began before anyone could read it.
      if (t->phase == TouchPhase::Began) return false;
      if (e.type == T::FingerUp && e.hasPosition) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
      }
      t->phase = e.type == T::FingerUp ? TouchPhase::Ended : TouchPhase::Cancelled;
      return true;
    }
    case T::FingerLost: {
      Touch* t = FindTouch(e.id);
      if (!t) return true;
      if (t->phase == TouchPhase::Began) return false;
      touches_.erase(touches_.begin() + (t - touches_.data()));
      return true;
    }
    case T::KeyDown:
    case T::KeyUp: {
      const int i = int(e.key);
      if (i <= 0 || size_t(i) >= kKeys) return true;
      const size_t k = size_t(i);
      // Only a real change of state makes an edge, so a repeated KeyDown for a held key gives no
      // second one.
      if (e.type == T::KeyDown && !held_[k]) {
        held_[k] = true;
        down_[k] = true;
      } else if (e.type == T::KeyUp && held_[k]) {
        held_[k] = false;
        up_[k] = true;
      }
      return true;
    }
    case T::MouseMove:
      mousePosition_ = e.position;
      mouseActed_ = true;
      mouseSeen_ = true;
      return true;
    case T::MouseDown:
    case T::MouseUp: {
      if (e.id < 0 || e.id >= kButtons) return true;
      Edges& b = mouse_[size_t(e.id)];
      mouseActed_ = true;
      mouseSeen_ = true;
      if (e.type == T::MouseDown && !b.held) {
        b.held = true;
        b.down = true;
      } else if (e.type == T::MouseUp && b.held) {
        b.held = false;
        b.up = true;
      }
      return true;
    }
    case T::Wheel: scroll_ += e.position; return true;
    case T::Pause:
      if (Engine* engine = Engine::current()) engine->SetPaused(e.flag);
      return true;
    case T::Focus:
      if (Engine* engine = Engine::current()) engine->SetFocused(e.flag);
      return true;
  }
  return true;
}

void InputSystem::UpdatePointer() {
  bool fingerDown = false, fingerUp = false;
  Touch* finger = pointerFinger_ >= 0 ? FindTouch(pointerFinger_) : nullptr;
  if (pointerFinger_ >= 0 && !finger) {  // lost without a report
    fingerUp = pointerFingerHeld_;
    pointerFinger_ = -1;
    pointerFingerHeld_ = false;
  }
  // Only a touch that began this frame can take the pointer; a finger already resting does not
  // inherit it.
  if (!finger) {
    for (Touch& t : touches_)
      if (t.phase == TouchPhase::Began) {
        finger = &t;
        pointerFinger_ = t.fingerId;
        break;
      }
  }
  Vector2 delta{};
  if (finger) {
    pointer_ = finger->position;
    delta = finger->deltaPosition;
    fingerDown = finger->phase == TouchPhase::Began;
    const bool held = !IsOver(*finger);
    if (!held && pointerFingerHeld_) fingerUp = true;
    pointerFingerHeld_ = held;
  } else if (touches_.empty()) {
    // After a touch the pointer stays where the finger left it until the mouse acts.
    if (mouseActed_) pointer_ = mousePosition_;
    delta = mousePosition_ - lastMousePosition_;
  }
  for (int b = 0; b < kButtons; ++b) button_[size_t(b)] = mouse_[size_t(b)];
  button_[0].held = button_[0].held || pointerFingerHeld_;
  button_[0].down = button_[0].down || fingerDown;
  button_[0].up = button_[0].up || fingerUp;
  axes_ = delta * kAxisPerPixel;
}

void InputSystem::OnPoll() {
  BeginFrame();
  std::vector<InputEvent> events;
  // The swap empties deferred_ so the loop below can refill it, and puts held-back events ahead of
  // newer ones.
  events.swap(deferred_);
  events.insert(events.end(), queued_.begin(), queued_.end());
  queued_.clear();
  if (source_) source_->Poll(Engine::current() ? Engine::current()->time().frameCount : 0, events);

  std::unordered_set<int> waiting;  // fingers whose events wait for the next frame
  for (const InputEvent& e : events) {
    const bool finger = IsFingerEvent(e.type);
    // Later events of a waiting finger must not overtake the refused one. Down, up, down in one
    // poll shows as Began, then Ended, then Began over three frames.
    if (finger && waiting.count(e.id)) {
      deferred_.push_back(e);
      continue;
    }
    if (!Apply(e)) {
      waiting.insert(e.id);
      deferred_.push_back(e);
    }
  }
  UpdatePointer();
}

}  // namespace engine
