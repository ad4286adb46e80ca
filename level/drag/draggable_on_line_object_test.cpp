/*
 * Drives the line and curve handles with simulated touches and checks where they end up. Each test
 * places a handle in the room, sets its path, steps so that its Start works the path out, and then
 * presses, moves and releases. The path fields have to be set before that first step, because
 * later changes are not picked up by themselves. The cases concentrate on the edges: fingers
 * beyond the ends, ties between samples, vertical and level lines, and a curve of a single point.
 */
#include "level/drag/draggable_on_line_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/line_renderer.h"
#include "level/drag/draggable_on_bezier_object.h"
#include "level/level_test_fixture.h"

namespace level_testing {
namespace {

using Interfaces::Interactable::DraggableOnLineObject;
using engine::testing::ExpectNear;
using Follow = DraggableOnBezierObject::BezierFollowType;

class PathDragTest : public TouchFixture {
 public:
  // Builds a room object with the given kind of handle. GetInteractables is called after the
  // component is added, so the collection's lookup runs with the handle already in place.
  template <class Kind>
  Kind* Handle(float x, float y) {
    engine::SceneObject* o = RoomObject("Handle", x, y);
    auto* handle = o->AddComponent<Kind>();
    o->GetComponent<InteractableCollection>()->GetInteractables();
    return handle;
  }
};

// ---- on a line ----

struct LineCase {
  // Becomes the suffix of the test's name, so it has to be unique in the suite and free of spaces
  // and punctuation.
  const char* name;
  engine::Vector3 start, end;
  bool xIsPreferred;
  engine::Vector2 grip;    // where the finger goes down (on the handle)
  engine::Vector2 finger;  // where it goes
  engine::Vector3 expected;
};

class LineDragTest : public PathDragTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineDragTest, TheHandleFollowsTheFingerWithinTheSegment) {
  const LineCase& c = GetParam();
  auto* handle = Handle<DraggableOnLineObject>(c.grip.x, c.grip.y);
  handle->startPosition = c.start;
  handle->endPosition = c.end;
  handle->xIsPreferred = c.xIsPreferred;
  // z = 1 differs from the z = 0 of both ends, so the expected points also show that a drag keeps
  // the object's depth.
  handle->transform().SetPosition({c.grip.x, c.grip.y, 1});
  Step();

  // The finger goes down exactly on the handle, so the handle's position plus the finger's travel
  // equals the finger's own scene point.
  Press(Px(c.grip.x, c.grip.y));
  Move(Px(c.finger.x, c.finger.y));
  const engine::Vector3 at = handle->transform().position();
  ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
  ExpectNear(at, c.expected, 1e-3f);
  Release();
  ExpectNear(handle->transform().position(), c.expected, 1e-3f);  // a release changes nothing

  handle->ReturnToStartPosition();
  // Compared exactly: the position stored at the press is written back without arithmetic.
  EXPECT_EQ(handle->transform().position(), engine::Vector3(c.grip.x, c.grip.y, 1));
}

// In SlopedByY the finger's y of 1.5 is within 0 to 2 and gives x = (1.5 - 1) / 1 = 0.5; its x of
// 3 is not used. In LevelByY the slope is 0, so x = 0.75 comes from the finger although
// `xIsPreferred` is false, and y = 0 * 0.75 + 0.5.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineDragTest,
    ::testing::Values(
        // y = x + 1 from (-1, 0) to (1, 2), driven by x.
        LineCase{"SlopedPastTheEnd", {-1, 0, 0}, {1, 2, 0}, true, {0, 1}, {3, 1}, {1, 2, 1}},
        LineCase{"SlopedInside", {-1, 0, 0}, {1, 2, 0}, true, {0, 1}, {-0.5f, -3}, {-0.5f, 0.5f, 1}},
        LineCase{"SlopedByY", {-1, 0, 0}, {1, 2, 0}, false, {0, 1}, {3, 1.5f}, {0.5f, 1.5f, 1}},
        // Equal x at both ends: slope 1000, driven by y within the segment.
        LineCase{"VerticalByY", {0, -1, 0}, {0, 1, 0}, false, {0, 0}, {2, 0.5f}, {-0.0005f, 0.5f, 1}},
        LineCase{"VerticalPastTheEnd", {0, -1, 0}, {0, 1, 0}, false, {0, 0}, {2, 3}, {0, 1, 1}},
        // A level line has no x for a y: it follows the finger's x within its limits.
        LineCase{"LevelByY", {-1, 0.5f, 0}, {1, 0.5f, 0}, false, {0, 0.5f}, {0.75f, 3}, {0.75f, 0.5f, 1}},
        LineCase{"LevelPastTheEnd", {-1, 0.5f, 0}, {1, 0.5f, 0}, false, {0, 0.5f}, {-4, -2}, {-1, 0.5f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The ends run from right to left, yet the limits come out sorted. The slope is (-1 - 3) / (-2 -
// 2) = 1 and the intercept -1 - 1 * (-2) = 1, so both log lines have the same text.
TEST_F(PathDragTest, TheLineIsWorkedOutBeforeTheFirstFrameAndTheResetCentresIt) {
  auto* handle = Handle<DraggableOnLineObject>(0, 0);
  handle->startPosition = {2, 3, 0};
  handle->endPosition = {-2, -1, 0};
  Step();
  EXPECT_EQ(handle->xLimits, engine::Vector2(-2, 2));
  EXPECT_EQ(handle->yLimits, engine::Vector2(-1, 3));
  EXPECT_EQ(handle->lineFormula, engine::Vector2(1, 1));
  EXPECT_EQ(log.Count("1.000000"), 2);  // slope and intercept

  handle->transform().SetPosition({4, 1, 0});
  handle->Reset();
  EXPECT_TRUE(log.Contains("Reset"));
  EXPECT_EQ(handle->startPosition, engine::Vector3(3, 1, 0));
  EXPECT_EQ(handle->endPosition, engine::Vector3(5, 1, 0));
  // Moved away first, so that UpdatePositionInEditor has to bring back the position noted by
  // Reset.
  handle->transform().SetPosition({0, 0, 0});
  handle->UpdatePositionInEditor();
  EXPECT_EQ(handle->transform().position(), engine::Vector3(4, 1, 0));
}

// ---- on a curve ----

// An arch from (-2, 0) over (0, 1.5) to (2, 0), sampled at t = 0, 1/4, 1/2, 3/4, 1:
// (-2, 0), (-1.375, 1.125), (0, 1.5), (1.375, 1.125), (2, 0).
class CurveDragTest : public PathDragTest {
 public:
  // The weights at t = 1/4 are 27, 27, 9 and 1 over 64. That gives x = (-54 - 54 + 18 + 2) / 64 =
  // -1.375 and y = (54 + 18) / 64 = 1.125, the second sample.
  DraggableOnBezierObject* Arch(Follow follow, int precision = 4) {
    auto* handle = Handle<DraggableOnBezierObject>(-2, 0);
    handle->startPoint = {-2, 0, 0};
    handle->startTangent = {-2, 2, 0};
    handle->endTangent = {2, 2, 0};
    handle->endPoint = {2, 0, 0};
    handle->precision = precision;
    handle->bezierFollowType = follow;
    // Parked off the curve and at another depth, so a handle found at (-2, 0, 0) after the step
    // was put there by SetupCurve.
    handle->transform().SetPosition({5, 5, 3});
    return handle;
  }
  // Grabs the handle where it sits and moves the finger to a scene point.
  engine::Vector3 DragTo(DraggableOnBezierObject* handle, engine::Vector2 to) {
    const engine::Vector3 at = handle->transform().position();
    Press(Px(at.x, at.y));
    Move(Px(to.x, to.y));
    // The handle moves in Update and not in a drag callback, so a frame has to pass before its
    // position is read.
    Step();
    return handle->transform().position();
  }
};

TEST_F(CurveDragTest, TheCurveIsSampledDrawnAndTheHandleSetOnItsStart) {
  DraggableOnBezierObject* handle = Arch(Follow::Unrestricted);
  // Set before the step, because the line renderer is created only while the curve is being set
  // up.
  handle->drawLine = true;
  Step();
  ASSERT_EQ(handle->linePoints.size(), 5u);
  const std::vector<engine::Vector3> expected{{-2, 0, 0}, {-1.375f, 1.125f, 0}, {0, 1.5f, 0}, {1.375f, 1.125f, 0}, {2, 0, 0}};
  engine::LineRenderer* line = handle->_lr.get();
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(line->startWidth, 0.1f);
  EXPECT_FLOAT_EQ(line->endWidth, 0.1f);
  ASSERT_EQ(line->positionCount(), 5);
  for (int i = 0; i < 5; ++i) {
    ExpectNear(handle->linePoints[size_t(i)], expected[size_t(i)]);
    ExpectNear(line->GetPosition(i), expected[size_t(i)]);
  }
  EXPECT_EQ(handle->transform().position(), engine::Vector3(-2, 0, 0));
}

struct CurveCase {
  const char* name;
  Follow follow;
  engine::Vector2 finger;
  engine::Vector3 expected;
};

class CurveFollowTest : public CurveDragTest, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(CurveFollowTest, TheHandleSitsOnTheCurveNearestTheFinger) {
  DraggableOnBezierObject* handle = Arch(GetParam().follow);
  Step();
  ExpectNear(DragTo(handle, GetParam().finger), GetParam().expected);
  EXPECT_TRUE(handle->dragStarted);
  Release();
  EXPECT_FALSE(handle->dragStarted);
  // The pointer moves on after the release and frames run, so a handle that still polled it would
  // leave the expected point.
  script->MouseMove(Next(), Px(-3, -3));
  RunFrames(2);
  ExpectNear(handle->transform().position(), GetParam().expected);  // no longer follows
  handle->ReturnToStartPosition();
  // The press happened with the handle on the first sample, so that is where it returns.
  EXPECT_EQ(handle->transform().position(), engine::Vector3(-2, 0, 0));
}

// For UnrestrictedBetweenSamples the segment is (1.375, 0.375) long and the finger lies (0.775,
// 1.875) from its start: t = 1.76875 / 2.03125 = 0.87077, so x = -1.375 + 1.19731. In
// PinToXFirstOnTies the finger is 0.6875 from both x = -1.375 and x = 0, and the earlier sample
// wins. In PinToXNeverTheLastSample x = 2 would be nearer to 6, but the search stops before it.
INSTANTIATE_TEST_SUITE_P(
    Follows, CurveFollowTest,
    ::testing::Values(CurveCase{"UnrestrictedReachesTheEnd", Follow::Unrestricted, {6, -1}, {2, 0, 0}},
                      CurveCase{"UnrestrictedTheTop", Follow::Unrestricted, {0, 3.5f}, {0, 1.5f, 0}},
                      // Projected on the segment from (-1.375, 1.125) to (0, 1.5).
                      CurveCase{"UnrestrictedBetweenSamples", Follow::Unrestricted, {-0.6f, 3}, {-0.17769f, 1.45154f, 0}},
                      CurveCase{"PinToXNeverTheLastSample", Follow::PinToX, {6, -1}, {1.375f, 1.125f, 0}},
                      CurveCase{"PinToXFirstOnTies", Follow::PinToX, {-0.6875f, 0}, {-1.375f, 1.125f, 0}},
                      CurveCase{"PinToY", Follow::PinToY, {3, 1.4f}, {0, 1.5f, 0}},
                      CurveCase{"PinToYFirstOnTies", Follow::PinToY, {3, 1.125f}, {-1.375f, 1.125f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// One sample makes no segment, so the search loop never runs and FollowPoint returns its initial
// point, the origin, wherever the finger is.
TEST_F(CurveDragTest, ACurveOfOnePointLeavesTheHandleAtTheOrigin) {
  DraggableOnBezierObject* handle = Arch(Follow::Unrestricted, 0);
  Step();
  ASSERT_EQ(handle->linePoints.size(), 1u);
  EXPECT_EQ(handle->transform().position(), engine::Vector3(-2, 0, 0));
  EXPECT_EQ(DragTo(handle, {1, 1}), engine::Vector3(0, 0, 0));
}

}  // namespace
}  // namespace level_testing
