/*
 * Keeps input events filed by frame and hands them out as those frames are polled. The builder
 * methods reach the store through At, and Poll removes whatever it delivers. Parse makes the same
 * calls from a text script, one line at a time, with a cursor that lets a line place itself
 * relative to the one before; Load reads that text from a file. Both return null on failure and
 * describe the fault if the caller passed a string for it.
 */
#include "engine/input/scripted_input_source.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

// Mouse and wheel events are built here as well: finger then holds the button number, and position
// holds the notches for a wheel event.
InputEvent FingerEvent(InputEvent::Type type, int finger, Vector2 position = {}, bool hasPosition = true) {
  InputEvent e;
  e.type = type;
  e.id = finger;
  e.position = position;
  e.hasPosition = hasPosition;
  return e;
}

InputEvent KeyEvent(InputEvent::Type type, KeyCode key) {
  InputEvent e;
  e.type = type;
  e.key = key;
  return e;
}

InputEvent FlagEvent(InputEvent::Type type, bool flag) {
  InputEvent e;
  e.type = type;
  e.flag = flag;
  return e;
}

}  // namespace

// Events of one frame have to come out in the order they were added; Back, Pause and Resume depend
// on it.
ScriptedInputSource& ScriptedInputSource::At(uint64_t frame, const InputEvent& e) {
  events_.emplace(frame, e);
  return *this;
}

ScriptedInputSource& ScriptedInputSource::Press(uint64_t frame, Vector2 position, int finger) {
  return At(frame, FingerEvent(InputEvent::Type::FingerDown, finger, position));
}
ScriptedInputSource& ScriptedInputSource::Move(uint64_t frame, Vector2 position, int finger) {
  return At(frame, FingerEvent(InputEvent::Type::FingerMove, finger, position));
}
// Without hasPosition, InputSystem ends the touch at its last place instead of dragging it to (0,
// 0).
ScriptedInputSource& ScriptedInputSource::Release(uint64_t frame, int finger) {
  return At(frame, FingerEvent(InputEvent::Type::FingerUp, finger, {}, false));
}
ScriptedInputSource& ScriptedInputSource::Cancel(uint64_t frame, int finger) {
  return At(frame, FingerEvent(InputEvent::Type::FingerCancel, finger));
}
// The finger vanishes with no Ended phase, unlike Release and Cancel.
ScriptedInputSource& ScriptedInputSource::Lift(uint64_t frame, int finger) {
  return At(frame, FingerEvent(InputEvent::Type::FingerLost, finger));
}

// Finger 0 sits left of the center and finger 1 right of it. They go down in `frame`, take one
// step in each of the next `frames` frames and lift in the frame after that. lastFrame, if given,
// receives the lifting frame.
ScriptedInputSource& ScriptedInputSource::Pinch(uint64_t frame, Vector2 center, float from, float to, int frames,
                                                uint64_t* lastFrame) {
  // Guards the division by `frames` below.
  if (frames < 1) frames = 1;
  auto place = [&](uint64_t f, float distance, bool down) {
    const Vector2 half{distance * 0.5f, 0};
    const auto type = down ? InputEvent::Type::FingerDown : InputEvent::Type::FingerMove;
    At(f, FingerEvent(type, 0, center - half));
    At(f, FingerEvent(type, 1, center + half));
  };
  place(frame, from, true);
  // Steps start at 1 because the fingers already went down at `from`. From 100 to 300 in 2 steps
  // gives 200, then 300.
  for (int k = 1; k <= frames; ++k) place(frame + uint64_t(k), from + (to - from) * float(k) / float(frames), false);
  const uint64_t end = frame + uint64_t(frames) + 1;
  Release(end, 0);
  Release(end, 1);
  if (lastFrame) *lastFrame = end;
  return *this;
}

// Down and up share a frame, so a reader sees both edges but never a held key.
ScriptedInputSource& ScriptedInputSource::Back(uint64_t frame) {
  KeyDown(frame, KeyCode::Escape);
  return KeyUp(frame, KeyCode::Escape);
}
ScriptedInputSource& ScriptedInputSource::KeyDown(uint64_t frame, KeyCode key) {
  return At(frame, KeyEvent(InputEvent::Type::KeyDown, key));
}
ScriptedInputSource& ScriptedInputSource::KeyUp(uint64_t frame, KeyCode key) {
  return At(frame, KeyEvent(InputEvent::Type::KeyUp, key));
}
ScriptedInputSource& ScriptedInputSource::MouseMove(uint64_t frame, Vector2 position) {
  return At(frame, FingerEvent(InputEvent::Type::MouseMove, 0, position));
}
ScriptedInputSource& ScriptedInputSource::MouseDown(uint64_t frame, int button) {
  return At(frame, FingerEvent(InputEvent::Type::MouseDown, button));
}
ScriptedInputSource& ScriptedInputSource::MouseUp(uint64_t frame, int button) {
  return At(frame, FingerEvent(InputEvent::Type::MouseUp, button));
}
ScriptedInputSource& ScriptedInputSource::Wheel(uint64_t frame, float notches) {
  return At(frame, FingerEvent(InputEvent::Type::Wheel, 0, {0, notches}));
}
ScriptedInputSource& ScriptedInputSource::Pause(uint64_t frame) {
  At(frame, FlagEvent(InputEvent::Type::Focus, false));
  return At(frame, FlagEvent(InputEvent::Type::Pause, true));
}
ScriptedInputSource& ScriptedInputSource::Resume(uint64_t frame) {
  At(frame, FlagEvent(InputEvent::Type::Pause, false));
  return At(frame, FlagEvent(InputEvent::Type::Focus, true));
}

// Appends to `out`, which may already hold events. The range includes earlier frames, so an event
// whose frame was never polled arrives late rather than getting lost, and erasing the range
// delivers each event once.
void ScriptedInputSource::Poll(uint64_t frame, std::vector<InputEvent>& out) {
  auto end = events_.upper_bound(frame);
  for (auto it = events_.begin(); it != end; ++it) out.push_back(it->second);
  events_.erase(events_.begin(), end);
}

// ---- the text form ----

namespace {

// Reads the arguments of one script line. Words 0 and 1 are the frame and the action, so argument
// 0 is word 2, and at least two words are required or argCount would wrap. The checks return false
// after storing a message, which lets Parse chain them with && and keep the first fault. `error`
// must not be null.
class LineParser {
 public:
  LineParser(std::vector<std::string> words, std::string* error) : words_(std::move(words)), error_(error) {}

  size_t argCount() const { return words_.size() - 2; }
  bool Fail(const std::string& message) {
    *error_ = message;
    return false;
  }
  bool Number(size_t arg, float& out) {
    const std::string& w = words_[arg + 2];
    const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    // The whole word has to be used up, so "12px" fails. std::from_chars also accepts "inf" and
    // "nan", hence the finite check.
    if (r.ec != std::errc() || r.ptr != w.data() + w.size() || !std::isfinite(out))
      return Fail("'" + Debug::Excerpt(w, 40) + "' is not a number");
    return true;
  }
  bool Integer(size_t arg, int& out, int lo, int hi, const char* what) {
    const std::string& w = words_[arg + 2];
    const auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    // `out` may already hold a value outside the range when this fails, so callers use it only on
    // success.
    if (r.ec != std::errc() || r.ptr != w.data() + w.size() || out < lo || out > hi)
      return Fail(std::string(what) + " '" + Debug::Excerpt(w, 40) +
                  "' must be a whole number from " + std::to_string(lo) + " to " +
                  std::to_string(hi));
    return true;
  }
  // Checks the argument count: between `lo` and `hi`.
  bool Args(size_t lo, size_t hi, const char* usage) {
    // Has to pass before Number, Integer or Word is called for a required argument, since those
    // index words_ unchecked.
    if (argCount() < lo || argCount() > hi) return Fail(std::string("usage: ") + usage);
    return true;
  }
  const std::string& Word(size_t arg) const { return words_[arg + 2]; }

 private:
  std::vector<std::string> words_;
  std::string* error_;
};

constexpr int kMaxFinger = 31;

}  // namespace

// Stops at the first bad line and returns null, with a message that starts with `name` and the
// line number; a partly read script is never returned.
std::unique_ptr<ScriptedInputSource> ScriptedInputSource::Parse(std::string_view text, const std::string& name,
                                                                 std::string* error) {
  auto script = std::make_unique<ScriptedInputSource>();
  std::string fault;
  uint64_t cursor = 0;  // the frame the previous line ended on
  size_t lineNo = 0;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    ++lineNo;
    // Comments are cut before splitting. Blank lines are skipped but still counted, so reported
    // numbers match the text.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream ws(line);
    std::vector<std::string> words;
    for (std::string w; ws >> w;) words.push_back(w);
    if (words.empty()) continue;
    auto fail = [&](const std::string& message) {
      if (error) *error = name + ":" + std::to_string(lineNo) + ": " + message;
      return nullptr;
    };
    if (words.size() < 2) return fail("expected a frame and an action");

    // When: "N" (absolute) or "+N" (after the frame the previous line ended on).
    const std::string& when = words[0];
    // The plus sign is stepped over by hand because std::from_chars does not accept one.
    const bool relative = when[0] == '+';
    uint64_t n = 0;
    const char* first = when.data() + (relative ? 1 : 0);
    const auto r = std::from_chars(first, when.data() + when.size(), n);
    // A lone "+" has no digits and fails here, as does trailing text such as "5x".
    const bool digits = first != when.data() + when.size() && r.ptr == when.data() + when.size();
    // A number too big for 64 bits is still a number, so it passes here and gets the clearer
    // message about the last frame below.
    if (!digits || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
      return fail("'" + Debug::Excerpt(when, 40) +
                  "' is not a frame (a number, or +N for N frames after the previous line)");
    // Both terms are at most kMaxFrame, so the sum cannot wrap.
    if (r.ec != std::errc() || n > kMaxFrame || (relative ? cursor + n : n) > kMaxFrame)
      return fail("frame " + Debug::Excerpt(when, 40) + " is past the last frame a script may use (" +
                  std::to_string(kMaxFrame) + ")");
    const uint64_t frame = relative ? cursor + n : n;
    // "+0" puts a line in the same frame as the one before, but on the first line it means frame 0
    // and is refused.
    if (frame < 1) return fail("frames start at 1");
    cursor = frame;

    LineParser p(words, &fault);
    const std::string& action = words[1];
    float x = 0, y = 0, a = 0, b = 0;
    int finger = 0, count = 0;
    bool ok = true;
    // Leaving the finger out keeps the default, 0.
    auto optionalFinger = [&](size_t arg) {
      return p.argCount() <= arg || p.Integer(arg, finger, 0, kMaxFinger, "finger");
    };
    if (action == "press" || action == "move") {
      // The temporary usage text lives until the end of this statement, and Args copies it into
      // the message before then.
      ok = p.Args(2, 3, (action + " X Y [FINGER]").c_str()) && p.Number(0, x) && p.Number(1, y) && optionalFinger(2);
      if (ok) action == "press" ? script->Press(frame, {x, y}, finger) : script->Move(frame, {x, y}, finger);
    } else if (action == "release" || action == "cancel" || action == "lift") {
      ok = p.Args(0, 1, (action + " [FINGER]").c_str()) && optionalFinger(0);
      if (ok) {
        if (action == "release") script->Release(frame, finger);
        else if (action == "cancel") script->Cancel(frame, finger);
        else script->Lift(frame, finger);
      }
    } else if (action == "hold") {
      ok = p.Args(1, 1, "hold FRAMES") && p.Integer(0, count, 1, 1000000, "frame count") &&
           (frame + uint64_t(count) - 1 <= kMaxFrame || p.Fail("the hold ends past the last frame a script may use (" +
                                                              std::to_string(kMaxFrame) + ")"));
      // A hold adds no events, it only moves the cursor. "5 hold 3" covers frames 5, 6 and 7, so a
      // following "+1" means frame 8.
      if (ok) cursor = frame + uint64_t(count) - 1;
    } else if (action == "pinch") {
      ok = p.Args(5, 5, "pinch X Y FROM TO FRAMES") && p.Number(0, x) && p.Number(1, y) && p.Number(2, a) &&
           p.Number(3, b) && p.Integer(4, count, 1, 1000000, "frame count") &&
           (frame + uint64_t(count) + 1 <= kMaxFrame || p.Fail("the pinch ends past the last frame a script may use (" +
                                                              std::to_string(kMaxFrame) + ")"));
      // The cursor moves to the frame where the fingers lift: a pinch at frame 10 with 2 steps
      // leaves it at 13. The check above uses the same sum.
      if (ok) script->Pinch(frame, {x, y}, a, b, count, &cursor);
    } else if (action == "back") {
      ok = p.Args(0, 0, "back");
      if (ok) script->Back(frame);
    } else if (action == "key" || action == "keydown" || action == "keyup") {
      ok = p.Args(1, 1, (action + " KEY").c_str());
      std::optional<KeyCode> key;
      // Word(0) exists only if the argument count was right, so `ok` is tested first.
      if (ok && !(key = KeyCodeFromName(p.Word(0))))
        ok = p.Fail("unknown key '" + Debug::Excerpt(p.Word(0), 40) + "'");
      if (ok) {
        // Plain "key" sends both events in one frame, a tap; "keydown" leaves the key held until a
        // "keyup" line.
        if (action != "keyup") script->KeyDown(frame, *key);
        if (action != "keydown") script->KeyUp(frame, *key);
      }
    } else if (action == "mouse") {
      ok = p.Args(2, 2, "mouse X Y") && p.Number(0, x) && p.Number(1, y);
      if (ok) script->MouseMove(frame, {x, y});
    } else if (action == "mousedown" || action == "mouseup") {
      int button = 0;
      // Buttons 0 to 2 are the ones InputSystem tracks.
      ok = p.Args(0, 1, (action + " [BUTTON]").c_str()) &&
           (p.argCount() == 0 || p.Integer(0, button, 0, 2, "button"));
      if (ok) action == "mousedown" ? script->MouseDown(frame, button) : script->MouseUp(frame, button);
    } else if (action == "wheel") {
      ok = p.Args(1, 1, "wheel NOTCHES") && p.Number(0, y);
      if (ok) script->Wheel(frame, y);
    } else if (action == "pause" || action == "resume") {
      ok = p.Args(0, 0, action.c_str());
      if (ok) action == "pause" ? script->Pause(frame) : script->Resume(frame);
    } else {
      return fail("unknown action '" + Debug::Excerpt(action, 40) + "'");
    }
    // An unknown action has already returned, so a failure here came from `p`, which left its
    // message in `fault`.
    if (!ok) return fail(fault);
  }
  // The frame the last line ended on, which a closing "hold" can push past the last event. It is 0
  // for a script with no lines.
  script->endFrame_ = cursor;
  return script;
}

std::unique_ptr<ScriptedInputSource> ScriptedInputSource::Load(const std::string& path, std::string* error) {
  std::error_code ec;
  const std::filesystem::file_type type = std::filesystem::status(path, ec).type();
  // Folders and other special files get their own message instead of being opened. If the status
  // query itself fails on the path, the open below decides.
  if (type == std::filesystem::file_type::directory || (type != std::filesystem::file_type::regular && !ec)) {
    if (error)
      *error = "Cannot read the input script '" + path + "': " +
               (type == std::filesystem::file_type::directory ? "it is a folder" : "it is not a regular file");
    return nullptr;
  }
  // Binary mode leaves line endings untouched; a carriage return counts as whitespace when Parse
  // splits the words.
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = "Cannot read the input script '" + path + "'";
    return nullptr;
  }
  std::ostringstream text;
  // An empty file gives empty text, which parses to a script without events.
  text << f.rdbuf();
  return Parse(text.str(), path, error);
}

}  // namespace engine
