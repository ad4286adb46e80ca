/*
 * Checks how a MultiEvent runs its list of callbacks: all at once when no entry has waitForIt, or
 * as a sequence on the shared MultiEventHost when one entry has it. The tests build entries with
 * the fixture's Note and Blink helpers, set start to the current frame, invoke and then let frames
 * pass. The Lamp records what reached it and when, and Heard() turns that into strings such as
 * "b@1", so one comparison covers both order and timing. Later tests reach the same path through a
 * button, a rebuilt host and authored content.
 */
#include "presentation/multi_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/content_document.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/testing/engine_fixture.h"
#include "engine/ui/button.h"
#include "presentation/multi_button.h"
#include "presentation/multi_event_host.h"

namespace {

using Holvet::Events::MultiArgument;
using Holvet::Events::MultiButton;
using Holvet::Events::MultiCallback;
using Holvet::Events::MultiEvent;
using Holvet::Events::MultiEventHost;
using Holvet::Events::MultiType;

// Records each call with the frame it ran in; Blink is a routine of `frames` frames.
class Lamp : public engine::Component {
  ENGINE_TYPE(Lamp, engine::Component)

 public:
  struct Heard {
    std::string what;
    uint64_t frame;
  };
  std::vector<Heard> heard;
  // Stamps the text with the frame of the call itself, so a call made late by a sequence shows a
  // later frame.
  void Note(std::string what) { heard.push_back({what, engine::Time::frameCount()}); }
  // With frames at 0 the loop never waits, so both notes fall in the same frame; with 3 they lie
  // three frames apart.
  engine::Routine Blink(int frames) {
    Note("blink start");
    for (int i = 0; i < frames; ++i) co_await engine::WaitForFrame();
    Note("blink end");
  }
};
// Callbacks name their method as a string, so both methods have to be registered under the names
// that the fixture's helpers use.
ENGINE_REGISTER_TYPE(Lamp) {
  t.Method("Note", &Lamp::Note);
  t.Method("Blink", &Lamp::Blink);
}

class MultiEventTest : public engine::testing::EngineFixture {
 protected:
  MultiEventTest() {
    Step();
    lamp = CreateWith<Lamp>("Lamp");
  }
  // Builds an entry that calls Lamp::Note with one string argument; type says which member of the
  // argument holds the value.
  MultiCallback Note(std::string what, bool waitForIt = false) const {
    MultiCallback c;
    c.component = lamp;
    c.method = "Note";
    MultiArgument a;
    a.type = int(MultiType::String);
    a.string = std::move(what);
    c.arguments.push_back(a);
    c.waitForIt = waitForIt;
    return c;
  }
  MultiCallback Blink(int frames) const {
    MultiCallback c;
    c.component = lamp;
    c.method = "Blink";
    MultiArgument a;
    a.type = int(MultiType::Int);
    a.int_ = frames;
    c.arguments.push_back(a);
    return c;
  }
  // Gives each record as text and frame offset: a note "c" heard in frame 7 with start at 5 reads
  // "c@2". The subtraction is unsigned, so start must be set before the first call that is to be
  // reported.
  std::vector<std::string> Heard() const {
    std::vector<std::string> out;
    for (const Lamp::Heard& h : lamp->heard) out.push_back(h.what + "@" + std::to_string(h.frame - start));
    return out;
  }

  Lamp* lamp = nullptr;
  // Frame that Heard() counts from; each test sets it just before it fires the event.
  uint64_t start = 0;
};

TEST_F(MultiEventTest, WithoutWaitForItEveryCallRunsAtOnceInListOrder) {
  MultiEvent e;
  e.callbacks = {Note("a"), Note("b"), Note("c")};
  start = engine::Time::frameCount();
  e.Invoke();
  EXPECT_EQ(Heard(), (std::vector<std::string>{"a@0", "b@0", "c@0"}));
  // The immediate path needs no host, so none may have been made.
  EXPECT_FALSE(MultiEventHost::instance);
}

TEST_F(MultiEventTest, OneWaitForItRunsTheWholeListOneFrameApartOnTheHost) {
  MultiEvent e;
  // Only the last entry has the flag, yet a and b are spaced out as well: one flag turns the whole
  // list into a sequence.
  e.callbacks = {Note("a"), Note("b"), Note("c", true)};
  start = engine::Time::frameCount();
  e.Invoke();
  ASSERT_TRUE(MultiEventHost::instance);
  EXPECT_EQ(MultiEventHost::instance->gameObject().name(), "MultiEventHost");
  // The last call is due two frames on; the extra frames would show a call that ran twice.
  RunFrames(4);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"a@0", "b@1", "c@2"}));
  // The host is made once.
  MultiEventHost* host = MultiEventHost::Instance();
  e.Invoke();
  EXPECT_EQ(MultiEventHost::Instance(), host);
}

TEST_F(MultiEventTest, ASequenceWaitsForTheRoutineACallStarts) {
  MultiEvent e;
  // The flag sits on the second entry, but the sequence still waits for the routine that the first
  // one starts.
  e.callbacks = {Blink(3), Note("after", true)};
  start = engine::Time::frameCount();
  e.Invoke();
  RunFrames(8);
  // The routine runs on the lamp and ends three frames on; the call's own frame follows.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"blink start@0", "blink end@3", "after@4"}));

  // A routine that ends inside its call: the next call comes one frame later.
  lamp->heard.clear();
  e.callbacks = {Blink(0), Note("after", true)};
  start = engine::Time::frameCount();
  e.Invoke();
  RunFrames(3);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"blink start@0", "blink end@0", "after@1"}));
}

TEST_F(MultiEventTest, AnImmediateRoutineBelongsToItsComponentAndAnUnresolvedCallStillCostsAFrame) {
  MultiEvent e;
  // No entry has waitForIt, so the routine is started directly and no sequence stands behind it.
  e.callbacks = {Blink(5)};
  start = engine::Time::frameCount();
  e.Invoke();
  // Two of the five waits have passed, so the routine is still under way when the lamp is switched
  // off.
  RunFrames(2);
  lamp->gameObject().SetActive(false);  // its routine ends with its object
  lamp->gameObject().SetActive(true);
  // Eight frames in all, well past frame 5 where "blink end" would have come had the routine
  // survived or resumed with the object.
  RunFrames(6);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"blink start@0"}));

  lamp->heard.clear();
  MultiCallback missing = Note("x", true);
  // No method is registered under this name, so the call cannot be resolved. It records nothing
  // but still takes its turn, which puts y at frame 1 and not 0.
  missing.method = "Missing";
  e.callbacks = {missing, Note("y")};
  start = engine::Time::frameCount();
  e.Invoke();
  RunFrames(3);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"y@1"}));
}

TEST_F(MultiEventTest, AButtonRunsItsEventAndASequenceOutlivesTheButtonObject) {
  engine::SceneObject* o = Create("Button");
  auto* button = o->AddComponent<engine::Button>();
  auto* multi = o->AddComponent<MultiButton>();
  multi->onClick.callbacks = {Note("a", true), Note("b"), Note("c")};
  start = engine::Time::frameCount();
  button->Press();
  // The first call has already run inside Press. The other two still arrive on time because the
  // sequence runs on the host's object and not on the button's.
  o->SetActive(false);
  RunFrames(4);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"a@0", "b@1", "c@2"}));

  // Without a button beside it the component says so.
  CreateWith<MultiButton>("Lonely");
  EXPECT_TRUE(log.Contains("MultiButton on Lonely has no Button"));
}

TEST_F(MultiEventTest, AHostWhoseObjectIsGoneIsMadeAgain) {
  MultiEventHost* first = MultiEventHost::Instance();
  // Destroyed at once, not at the end of the frame, so that the reference is already empty on the
  // next line.
  engine::DestroyImmediate(&first->gameObject());
  EXPECT_FALSE(MultiEventHost::instance);
  MultiEvent e;
  e.callbacks = {Note("a", true), Note("b")};
  start = engine::Time::frameCount();
  // This invoke has to make a new host before it can run the sequence.
  e.Invoke();
  RunFrames(2);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"a@0", "b@1"}));
}

// A button authored as content: a note, then a two-frame routine that the sequence waits for.
constexpr const char* kAuthoredButton = R"json({
  "objects": [
    {"name": "Authored lamp", "components": [{"type": "Lamp", "id": "lamp"}]},
    {"name": "Authored button", "components": [
       {"type": "Button", "id": "button"},
       {"type": "MultiButton", "fields": {"onClick": {"callbacks": [
          {"component": {"ref": "lamp"}, "method": "Note", "fullMethodName": "Lamp/Note (string)",
           "arguments": [{"name": "what", "type": 1, "string": "hello"}]},
          {"component": {"ref": "lamp"}, "method": "Blink", "waitForIt": true,
           "arguments": [{"type": 0, "int": 2}]},
          {"component": {"ref": "lamp"}, "method": "Note", "arguments": [{"type": 1, "string": "bye"}]}]}}}]}
  ]
})json";

// Runs the JSON above from parsing to playback. The flag is on the middle entry and again
// sequences all three: the note at 0, the routine from 1 to 3 for its two frames, and the last
// note one frame after that.
TEST_F(MultiEventTest, AnAuthoredButtonRunsItsCallsInSequence) {
  engine::ContentTargets targets;
  targets.scene = &scene();
  targets.settings = &engine().settings();
  std::string error;
  auto built = engine::ContentDocument::Build(kAuthoredButton, "button.json", targets, error);
  ASSERT_TRUE(built) << error;
  engine::ContentDocument::Wake({}, built->roots);
  // Heard() reads through lamp, so it must point to the authored lamp that the callbacks refer to
  // and not to the fixture's own.
  lamp = scene().Find("Authored lamp")->GetComponent<Lamp>();
  start = engine::Time::frameCount();
  scene().Find("Authored button")->GetComponent<engine::Button>()->Press();
  RunFrames(8);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"hello@0", "blink start@1", "blink end@3", "bye@4"}));
}

}  // namespace
