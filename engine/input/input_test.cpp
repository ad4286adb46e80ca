/*
 * Checks the input state frame by frame as game code reads it through Input. The fixture installs
 * a ScriptedInputSource in InputSystem; a test writes its script first, then steps the engine and
 * compares what Input reports, often against a table with one row per frame. Scripts count frames
 * from 1, which is the first Step of a test. One test drops the source and pushes an event by
 * hand, and the last one follows pause and focus changes through to a component.
 */
#include "engine/input/input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using testing::ExpectNear;

// What Input shows in one frame, for a table of frames.
struct Frame {
  int touches;
  TouchPhase phase;  // of touch 0, when there is one
  Vector2 position;  // of touch 0
  Vector2 delta;     // of touch 0
  Vector2 pointer;
  bool down, held, up;  // primary button
  Vector2 axes;
};

class InputTest : public testing::EngineFixture {
 protected:
  InputTest() {
    auto s = std::make_unique<ScriptedInputSource>();
    // The raw pointer is taken before the move, because InputSystem owns the script afterwards. It
    // is valid only while that source stays installed.
    script = s.get();
    engine().GetSystem<InputSystem>().SetSource(std::move(s));
  }

  // Steps one frame per row (the script's frame 1 is the first) and checks each.
  void Expect(const std::vector<Frame>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
      Step();
      SCOPED_TRACE("frame " + std::to_string(engine().time().frameCount));
      const Frame& f = rows[i];
      // A wrong count leaves Expect here, before GetTouch(0) could throw on an empty list. The
      // calling test itself carries on.
      ASSERT_EQ(Input::touchCount(), f.touches);
      if (f.touches > 0) {
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, f.phase);
        ExpectNear(t.position, f.position);
        ExpectNear(t.deltaPosition, f.delta);
      }
      ExpectNear(Input::mousePosition(), Vector3(f.pointer));
      EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
      EXPECT_EQ(Input::GetMouseButton(0), f.held);
      EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
      EXPECT_NEAR(Input::GetAxis("horizontal"), f.axes.x, 1e-5f);
      EXPECT_NEAR(Input::GetAxis("vertical"), f.axes.y, 1e-5f);
    }
  }

  ScriptedInputSource* script = nullptr;
};

constexpr auto Began = TouchPhase::Began;
constexpr auto Moved = TouchPhase::Moved;
constexpr auto Stationary = TouchPhase::Stationary;
constexpr auto Ended = TouchPhase::Ended;

// Frame 2 has no event, so the touch turns Stationary. The move in frame 3 is (10, -10) pixels,
// which at 0.1 per pixel gives axes of (1, -1). Release carries no position, so the touch ends
// where it last was, and the last row shows the pointer staying there.
TEST_F(InputTest, PressHoldMoveReleaseFrameByFrame) {
  script->Press(1, {100, 200}).Move(3, {110, 190}).Move(4, {110, 190}).Release(5);
  Expect({
      {1, Began, {100, 200}, {0, 0}, {100, 200}, true, true, false, {0, 0}},
      {1, Stationary, {100, 200}, {0, 0}, {100, 200}, false, true, false, {0, 0}},
      {1, Moved, {110, 190}, {10, -10}, {110, 190}, false, true, false, {1, -1}},
      // A move to the same spot is no movement.
      {1, Stationary, {110, 190}, {0, 0}, {110, 190}, false, true, false, {0, 0}},
      {1, Ended, {110, 190}, {0, 0}, {110, 190}, false, false, true, {0, 0}},
      {0, Began, {}, {}, {110, 190}, false, false, false, {0, 0}},
  });
}

// Lift removes the touch at once, with no Ended phase; the up edge comes from UpdatePointer
// finding its driver gone while still held. In rows with 0 touches the phase, position and delta
// are fillers that Expect does not read.
TEST_F(InputTest, AFingerLiftedWithoutAnEndedReportShowsNoTouchAndReleasesThePointer) {
  script->Press(1, {50, 50}).Move(2, {60, 50}).Lift(3);
  Expect({
      {1, Began, {50, 50}, {0, 0}, {50, 50}, true, true, false, {0, 0}},
      {1, Moved, {60, 50}, {10, 0}, {60, 50}, false, true, false, {1, 0}},
      {0, Began, {}, {}, {60, 50}, false, false, true, {0, 0}},
      {0, Began, {}, {}, {60, 50}, false, false, false, {0, 0}},
  });
}

// The release in frame 1 is refused while the touch is Began and takes effect in frame 2. The lift
// in frame 3 waits in the same way, but frame 4 then shows no touch instead of an Ended one.
TEST_F(InputTest, ATouchDownAndUpInOneFrameBeginsThenEndsInTheNext) {
  script->Press(1, {5, 5}).Release(1).Press(3, {7, 7}).Lift(3);
  Expect({
      {1, Began, {5, 5}, {0, 0}, {5, 5}, true, true, false, {0, 0}},
      {1, Ended, {5, 5}, {0, 0}, {5, 5}, false, false, true, {0, 0}},
      {1, Began, {7, 7}, {0, 0}, {7, 7}, true, true, false, {0, 0}},
      {0, Began, {}, {}, {7, 7}, false, false, true, {0, 0}},
  });
}

TEST_F(InputTest, PinchMovesTwoFingersAndThePointerFollowsTheFirst) {
  uint64_t last = 0;
  // The distance goes 100, 200, 300, half of it on each side of x = 500: 450 and 550, 400 and 600,
  // 350 and 650. The release comes one frame after the last step, so the pinch ends in frame 1 + 2
  // + 1 = 4.
  script->Pinch(1, {500, 500}, 100, 300, 2, &last);
  EXPECT_EQ(last, 4u);
  const std::vector<std::vector<Vector2>> expected = {
      {{450, 500}, {550, 500}}, {{400, 500}, {600, 500}}, {{350, 500}, {650, 500}}, {{350, 500}, {650, 500}}};
  const TouchPhase phases[] = {Began, Moved, Moved, Ended};
  for (size_t f = 0; f < expected.size(); ++f) {
    Step();
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    ASSERT_EQ(Input::touchCount(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(Input::GetTouch(i).fingerId, i);
      EXPECT_EQ(Input::GetTouch(i).phase, phases[f]);
      ExpectNear(Input::GetTouch(i).position, expected[f][size_t(i)]);
    }
    ExpectNear(Input::mousePosition(), Vector3(expected[f][0]));
  }
  // Still frame 4: the fingers ended without moving, so the axis is back to 0.
  EXPECT_NEAR(Input::GetAxis("horizontal"), 0, 1e-5f);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

// Finger 1 goes down while finger 0 drives the pointer, and by the time finger 0 ends it is no
// longer Began, so it can't take over. Finger 2 can, although it is only the second touch in the
// list.
TEST_F(InputTest, ThePointerStaysWithItsFingerUntilThatFingerEnds) {
  script->Press(1, {10, 10}, 0).Press(2, {20, 20}, 1).Release(3, 0).Move(4, {30, 30}, 1).Press(5, {40, 40}, 2);
  Expect({
      {1, Began, {10, 10}, {0, 0}, {10, 10}, true, true, false, {0, 0}},
      {2, Stationary, {10, 10}, {0, 0}, {10, 10}, false, true, false, {0, 0}},
      {2, Ended, {10, 10}, {0, 0}, {10, 10}, false, false, true, {0, 0}},
      // Finger 1 is touch 0 now but never drove the pointer: no button, no pointer movement.
      {1, Moved, {30, 30}, {10, 10}, {10, 10}, false, false, false, {0, 0}},
      // A finger going down while no finger drives the pointer takes it over.
      {2, Stationary, {30, 30}, {0, 0}, {40, 40}, true, true, false, {0, 0}},
  });
}

// Back puts both Escape events in one frame, so both edges show while the key never reads as held.
// A is held in frames 2 and 3 and gives its up edge in frame 4.
TEST_F(InputTest, KeysHaveEdgesPerFrameAndTheBackKeyPressesAndReleasesInOneFrame) {
  script->Back(1).KeyDown(2, KeyCode::A).KeyUp(4, KeyCode::A);
  struct KeyFrame {
    bool backDown, backUp, aDown, a, aUp;
  } rows[] = {
      {true, true, false, false, false},
      {false, false, true, true, false},
      {false, false, false, true, false},
      {false, false, false, false, true},
      {false, false, false, false, false},
  };
  for (const KeyFrame& k : rows) {
    Step();
    SCOPED_TRACE("frame " + std::to_string(engine().time().frameCount));
    EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), k.backDown);
    EXPECT_EQ(Input::GetKeyUp(KeyCode::Escape), k.backUp);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::GetKeyDown(KeyCode::A), k.aDown);
    EXPECT_EQ(Input::GetKey(KeyCode::A), k.a);
    EXPECT_EQ(Input::GetKeyUp(KeyCode::A), k.aUp);
  }
}

// The mouse starts at (0, 0), so the first move to (200, 100) already counts as movement and gives
// axes of (20, 10).
TEST_F(InputTest, TheMouseDrivesThePointerWithoutTouches) {
  script->MouseMove(1, {200, 100}).MouseDown(2, 0).MouseMove(3, {230, 80}).MouseUp(4, 0).MouseDown(4, 1).Wheel(5, 2);
  Expect({
      {0, Began, {}, {}, {200, 100}, false, false, false, {20, 10}},
      {0, Began, {}, {}, {200, 100}, true, true, false, {0, 0}},
      {0, Began, {}, {}, {230, 80}, false, true, false, {3, -2}},
      {0, Began, {}, {}, {230, 80}, false, false, true, {0, 0}},
  });
  // Expect stopped at frame 4, the frame in which button 1 went down.
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  // Two notches at 0.1 each.
  EXPECT_NEAR(Input::GetAxis("wheel"), 0.2f, 1e-6f);
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
  EXPECT_FALSE(Input::GetMouseButton(7));
  Step();
  EXPECT_EQ(Input::GetAxis("wheel"), 0);
}

TEST_F(InputTest, PushedEventsArriveWithoutASourceAndUnknownAxesAreAnError) {
  // This destroys the fixture's script, so it must not be used from here on. OnPoll skips a null
  // source but still applies pushed events.
  engine().GetSystem<InputSystem>().SetSource(nullptr);
  InputEvent down;
  down.type = InputEvent::Type::FingerDown;
  down.id = 4;
  down.position = {1, 2};
  engine().GetSystem<InputSystem>().Push(down);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  EXPECT_EQ(log.CountContaining("Input axis 'Mouse X' is not set up", LogLevel::Error), 1);
}

// Callback names in the order they arrive. It outlives a single test, so a test clears it before
// use.
std::vector<std::string> g_app;

class AppWatcher : public Component {
 public:
  void OnApplicationPause(bool paused) override { g_app.push_back(paused ? "paused" : "unpaused"); }
  void OnApplicationFocus(bool focused) override { g_app.push_back(focused ? "focused" : "unfocused"); }
};

// Pausing drops focus first and resuming restores it last. The script has to be polled while the
// engine is paused, or the resume in frame 3 would never arrive.
TEST_F(InputTest, PauseAndResumeReachComponentsInTheOrderOfAPhone) {
  g_app.clear();
  CreateWith<AppWatcher>("watcher");
  script->Pause(1).Resume(3);
  Step();
  EXPECT_THAT(g_app, ElementsAre("unfocused", "paused"));
  EXPECT_TRUE(engine().paused());
  RunFrames(2);
  EXPECT_THAT(g_app, ElementsAre("unfocused", "paused", "unpaused", "focused"));
  EXPECT_FALSE(engine().paused());
}

}  // namespace
}  // namespace engine
