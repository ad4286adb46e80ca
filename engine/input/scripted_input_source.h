#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/input_source.h"

namespace engine {

// A list of timed device actions, played by frame number (the engine's frame count: the first
// frame is 1). Actions of a frame are reported in the order they were added. Tests build it in
// code; `escape-room --script FILE` reads the text form (see README, "Running").
class ScriptedInputSource : public InputSource {
 public:
  // The last frame a script may name: about 46 hours at 60 frames a second.
  static constexpr uint64_t kMaxFrame = 10'000'000;

  ScriptedInputSource& At(uint64_t frame, const InputEvent& e);

  // A finger goes down, moves, is lifted (an ended report at its last position), is cancelled,
  // or is lost (it disappears without any report).
  ScriptedInputSource& Press(uint64_t frame, Vector2 position, int finger = 0);
  ScriptedInputSource& Move(uint64_t frame, Vector2 position, int finger = 0);
  ScriptedInputSource& Release(uint64_t frame, int finger = 0);
  ScriptedInputSource& Cancel(uint64_t frame, int finger = 0);
  ScriptedInputSource& Lift(uint64_t frame, int finger = 0);
  // Fingers 0 and 1 go down at `frame` on a horizontal line through `center`, `from` pixels
  // apart; over the next `frames` frames they move evenly until `to` pixels apart; in the frame
  // after that both are released. Returns the frame of the release through `lastFrame`.
  ScriptedInputSource& Pinch(uint64_t frame, Vector2 center, float from, float to, int frames,
                             uint64_t* lastFrame = nullptr);
  // The back key (Escape) pressed and released in the frame.
  ScriptedInputSource& Back(uint64_t frame);
  ScriptedInputSource& KeyDown(uint64_t frame, KeyCode key);
  ScriptedInputSource& KeyUp(uint64_t frame, KeyCode key);
  ScriptedInputSource& MouseMove(uint64_t frame, Vector2 position);
  ScriptedInputSource& MouseDown(uint64_t frame, int button = 0);
  ScriptedInputSource& MouseUp(uint64_t frame, int button = 0);
  ScriptedInputSource& Wheel(uint64_t frame, float notches);
  // As a phone does it: focus is lost, then the application pauses; on resume it unpauses,
  // then regains focus.
  ScriptedInputSource& Pause(uint64_t frame);
  ScriptedInputSource& Resume(uint64_t frame);

  void Poll(uint64_t frame, std::vector<InputEvent>& out) override;
  // The frame of the last action, 0 when empty.
  uint64_t lastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }
  size_t pending() const { return events_.size(); }
  // The frame a parsed script ends on: its last action or the last frame of a final hold.
  uint64_t endFrame() const { return std::max(lastFrame(), endFrame_); }

  // The text form; null on a fault, with `error` naming `name`, the line and the fault (a
  // frame past kMaxFrame is one).
  static std::unique_ptr<ScriptedInputSource> Parse(std::string_view text, const std::string& name,
                                                    std::string* error);
  static std::unique_ptr<ScriptedInputSource> Load(const std::string& path, std::string* error);

 private:
  std::multimap<uint64_t, InputEvent> events_;
  uint64_t endFrame_ = 0;
};

}  // namespace engine
