/*
 * Checks scripted input from its text form up to the touches a game sees. Most tests hand text to
 * Parse and expect either a script, whose frames Play polls in order and turns into strings
 * through Describe, or null with a message in the error string. Load is tried with a missing path,
 * a folder, a pipe and a real file. The last test gives a loaded script to a running engine as its
 * input source, so the frames there are the engine's own.
 */
#include "engine/input/scripted_input_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Turns an event into a short string so that expected frames can be written as plain lists.
// Coordinates are cut to whole pixels, so 350.9 would read as 350, and the position of a lifted
// finger is left out.
std::string Describe(const InputEvent& e) {
  using T = InputEvent::Type;
  auto xy = [&] { return " " + std::to_string(int(e.position.x)) + "," + std::to_string(int(e.position.y)); };
  switch (e.type) {
    case T::FingerDown: return "down " + std::to_string(e.id) + xy();
    case T::FingerMove: return "move " + std::to_string(e.id) + xy();
    case T::FingerUp: return "up " + std::to_string(e.id);
    case T::FingerCancel: return "cancel " + std::to_string(e.id);
    case T::FingerLost: return "lost " + std::to_string(e.id);
    case T::KeyDown: return "keydown " + EnumName(e.key);
    case T::KeyUp: return "keyup " + EnumName(e.key);
    case T::MouseMove: return "mouse" + xy();
    case T::MouseDown: return "mousedown " + std::to_string(e.id);
    case T::MouseUp: return "mouseup " + std::to_string(e.id);
    // The notches travel in position.y. std::to_string prints six decimals, so -1.5 reads as
    // "-1.500000".
    case T::Wheel: return "wheel " + std::to_string(e.position.y);
    case T::Pause: return e.flag ? "pause" : "unpause";
    case T::Focus: return e.flag ? "focus" : "unfocus";
  }
  return "?";
}

// Every frame's events of a script, described.
std::map<uint64_t, std::vector<std::string>> Play(ScriptedInputSource& s) {
  std::map<uint64_t, std::vector<std::string>> out;
  // Polling takes the reported events out of the script, and lastFrame() falls to 0 once it is
  // empty, so the end is read before the first poll.
  const uint64_t last = s.lastFrame();
  for (uint64_t f = 1; f <= last; ++f) {
    std::vector<InputEvent> events;
    s.Poll(f, events);
    // A frame without events gets no entry: count() gives 0 for it, at() throws, and an empty
    // script yields an empty map.
    for (const InputEvent& e : events) out[f].push_back(Describe(e));
  }
  return out;
}

// A relative frame counts from the last frame the line before it covers, not from its start. The
// hold of 3 begins on frame 2 and ends on 4, so the next +1 is 5; the pinch from frame 10 releases
// on 13, so +2 is 15. With +0 the action joins the same frame, after the earlier one.
TEST(ScriptedInputSourceTest, TextFormWithAbsoluteAndRelativeFrames) {
  const char* text = R"(# a tap, a drag and the rest
1   press 100 200
+1  hold 3            # frames 2-4
+1  move 120 200      # frame 5
+1  release
10  pinch 500 500 100 300 2   # frames 10-13
+2  back              # frame 15
+1  key a
+1  keydown escape
+1  keyup back
20  mouse 5 6
+0  mousedown 1
+1  mouseup
+1  wheel -1.5
+1  pause
+1  resume
+1  press 1 1 3
+1  cancel 3
+1  press 2 2 4
+1  lift 4
)";
  std::string error;
  auto s = ScriptedInputSource::Parse(text, "tap.txt", &error);
  ASSERT_TRUE(s) << error;
  const auto frames = Play(*s);
  EXPECT_THAT(frames.at(1), ElementsAre("down 0 100,200"));
  EXPECT_EQ(frames.count(2) + frames.count(3) + frames.count(4), 0u);
  EXPECT_THAT(frames.at(5), ElementsAre("move 0 120,200"));
  EXPECT_THAT(frames.at(6), ElementsAre("up 0"));
  EXPECT_THAT(frames.at(10), ElementsAre("down 0 450,500", "down 1 550,500"));
  // Half the gap grows from 50 to 150 pixels in two moves, so the fingers end at 500 - 150 and 500
  // + 150.
  EXPECT_THAT(frames.at(12), ElementsAre("move 0 350,500", "move 1 650,500"));
  EXPECT_THAT(frames.at(13), ElementsAre("up 0", "up 1"));
  EXPECT_THAT(frames.at(15), ElementsAre("keydown Escape", "keyup Escape"));
  EXPECT_THAT(frames.at(16), ElementsAre("keydown A", "keyup A"));
  EXPECT_THAT(frames.at(17), ElementsAre("keydown Escape"));
  // The words "back" and "escape" name the same key.
  EXPECT_THAT(frames.at(18), ElementsAre("keyup Escape"));
  EXPECT_THAT(frames.at(20), ElementsAre("mouse 5,6", "mousedown 1"));
  // Without a number mouseup means button 0, even though button 1 was the one pressed.
  EXPECT_THAT(frames.at(21), ElementsAre("mouseup 0"));
  EXPECT_THAT(frames.at(22), ElementsAre("wheel -1.500000"));
  EXPECT_THAT(frames.at(23), ElementsAre("unfocus", "pause"));
  EXPECT_THAT(frames.at(24), ElementsAre("unpause", "focus"));
  EXPECT_THAT(frames.at(25), ElementsAre("down 3 1,1"));
  EXPECT_THAT(frames.at(26), ElementsAre("cancel 3"));
  EXPECT_THAT(frames.at(28), ElementsAre("lost 4"));
  EXPECT_EQ(s->pending(), 0u);
}

// The hold starts on frame 6 + 100 = 106 and counts that frame among its 40, so it ends on 145. It
// adds no event, which is why lastFrame() stays at 6.
TEST(ScriptedInputSourceTest, AScriptEndsOnItsLastActionOrTheLastFrameOfAFinalHold) {
  std::string error;
  auto tap = ScriptedInputSource::Parse("5 press 1 1\n+1 release\n", "a.txt", &error);
  ASSERT_TRUE(tap) << error;
  EXPECT_EQ(tap->endFrame(), 6u);
  auto waits = ScriptedInputSource::Parse("5 press 1 1\n+1 release\n+100 hold 40\n", "b.txt", &error);
  ASSERT_TRUE(waits) << error;
  EXPECT_EQ(waits->lastFrame(), 6u);
  EXPECT_EQ(waits->endFrame(), 145u);
}

TEST(ScriptedInputSourceTest, FaultsNameTheFileTheLineAndTheProblem) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"1 jump 3 4", "s.txt:1: unknown action 'jump'"},
      {"1 press 10", "s.txt:1: usage: press X Y [FINGER]"},
      {"1 press ten 20", "s.txt:1: 'ten' is not a number"},
      {"0 press 1 2", "s.txt:1: frames start at 1"},
      {"x press 1 2", "s.txt:1: 'x' is not a frame"},
      {"+ press 1 2", "s.txt:1: '+' is not a frame"},
      {"1 key nosuchkey", "s.txt:1: unknown key 'nosuchkey'"},
      {"1 press 1 2 99", "s.txt:1: finger '99' must be a whole number from 0 to 31"},
      {"\n# nothing\n3 hold 0", "s.txt:3: frame count '0' must be a whole number from 1"},
      {"1 release 0 extra", "s.txt:1: usage: release [FINGER]"},
      {"1 mousedown 5", "s.txt:1: button '5' must be a whole number from 0 to 2"},
      {"1", "s.txt:1: expected a frame and an action"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(ScriptedInputSource::Parse(c.text, "s.txt", &error), nullptr);
    EXPECT_THAT(error, HasSubstr(c.message));
  }
  std::string error;
  EXPECT_EQ(ScriptedInputSource::Load("/nonexistent/input.txt", &error), nullptr);
  EXPECT_EQ(error, "Cannot read the input script '/nonexistent/input.txt'");
  // Text without any action is a valid, empty script rather than a fault. The temporary script
  // lives until the end of the statement, long enough for Play to use it by reference.
  EXPECT_THAT(Play(*ScriptedInputSource::Parse("# only a comment\n\n", "e", &error)), IsEmpty());
}

// The limit applies to the last frame an action reaches. A hold of 2 from 9999999 ends exactly on
// 10000000, and a pinch of 9 moves from 9999990 releases there too; one frame more is a fault. In
// 64 bits 1 + 18446744073709551615 would wrap to 0, so that offset must be refused rather than
// added.
TEST(ScriptedInputSourceTest, FramesPastTheLimitAreFaultsAndRelativeFramesNeverWrap) {
  const std::string last = std::to_string(ScriptedInputSource::kMaxFrame);
  const std::string past = std::to_string(ScriptedInputSource::kMaxFrame + 1);
  const struct {
    std::string text;
    const char* message;  // null: the script is good
  } cases[] = {
      {last + " press 1 2", nullptr},
      {past + " press 1 2", "s.txt:1: frame " },
      {"99999999999999999999999 press 1 2", "s.txt:1: frame 99999999999999999999999 is past the last frame"},
      {"1 press 1 2\n+18446744073709551615 release", "s.txt:2: frame +18446744073709551615 is past the last frame"},
      {"1 press 1 2\n+18446744073709551616 release", "s.txt:2: frame +18446744073709551616 is past"},
      {last + " press 1 2\n+1 release", "s.txt:2: frame +1 is past the last frame a script may use (10000000)"},
      {"9999999 hold 2", nullptr},
      {"9999999 hold 3", "s.txt:1: the hold ends past the last frame"},
      {"9999990 pinch 1 1 10 20 9", nullptr},
      {"9999990 pinch 1 1 10 20 10", "s.txt:1: the pinch ends past the last frame"},
      {"1 press nan 2", "s.txt:1: 'nan' is not a number"},
      {"1 press 1 inf", "s.txt:1: 'inf' is not a number"},
      {"1 wheel -infinity", "s.txt:1: '-infinity' is not a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto script = ScriptedInputSource::Parse(c.text, "s.txt", &error);
    if (!c.message) {
      EXPECT_TRUE(script) << error;
      continue;
    }
    EXPECT_EQ(script, nullptr);
    EXPECT_THAT(error, HasSubstr(c.message));
  }
}

// The huge word stands in turn as action, coordinate, frame and key, since each has its own
// message. The message gives the word's full size, 1 << 20 bytes, while staying short itself.
TEST(ScriptedInputSourceTest, AFaultQuotesAShortExcerptOfAHugeWord) {
  const std::string word(1 << 20, 'j');
  for (const std::string& text : {"1 " + word, "1 press " + word + " 2", word + " press 1 2", "1 key " + word}) {
    std::string error;
    EXPECT_EQ(ScriptedInputSource::Parse(text, "s.txt", &error), nullptr);
    EXPECT_LT(error.size(), 300u);
    EXPECT_THAT(error, HasSubstr("(1048576 bytes)"));
  }
}

// Opening a pipe for reading normally waits for a writer, and none exists here, so a Load that did
// so would hang the test instead of returning a fault.
TEST(ScriptedInputSourceTest, AFolderOrAFifoIsNotAScript) {
  const std::string folder = ::testing::TempDir();
  std::string error;
  EXPECT_EQ(ScriptedInputSource::Load(folder, &error), nullptr);
  EXPECT_EQ(error, "Cannot read the input script '" + folder + "': it is a folder");
  const std::string fifo = folder + "/scripted_input_fifo";
  // A pipe left by an interrupted run would make mkfifo fail.
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ScriptedInputSource::Load(fifo, &error), nullptr);
  std::remove(fifo.c_str());
  EXPECT_EQ(error, "Cannot read the input script '" + fifo + "': it is not a regular file");
}

class ScriptedInputPlayTest : public testing::EngineFixture {};

TEST_F(ScriptedInputPlayTest, AScriptFileDrivesTheInputOfTheEngine) {
  const std::string path = ::testing::TempDir() + "/scripted_input_play.txt";
  {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("2 press 960 540\n+2 release\n", f);
    std::fclose(f);
  }
  std::string error;
  auto s = ScriptedInputSource::Load(path, &error);
  // Load has already read the whole script, so the file can go before the check that may end the
  // test.
  std::remove(path.c_str());
  ASSERT_TRUE(s) << error;
  engine().GetSystem<InputSystem>().SetSource(std::move(s));
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    Step();
    seen.push_back(Input::touchCount() ? EnumName(Input::GetTouch(0).phase) : "-");
  }
  // The press on frame 2 shows after the second step and the release on frame 4 after the fourth.
  // Ended lasts one frame, then the touch is gone.
  EXPECT_THAT(seen, ElementsAre("-", "Began", "Stationary", "Ended", "-"));
}

}  // namespace
}  // namespace engine
