/*
 * Checks how a path moves its target under a stepped clock: hand-over between segments, loop
 * modes, seeking, curve shape, rotation and scale, reversal, and paths loaded from text. The
 * fixture builds a path through three points; the tests start it or seek on it, advance frames and
 * compare the token's pose with worked values. A segment that has reached its end hands over on
 * the following step, which starts the next at time 0, so the two 1 s segments take 2 s plus two
 * frames to finish.
 */
#include "presentation/bezier_curve_transform_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_document.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/testing/engine_fixture.h"

namespace {

using Bezier::BezierAnimation::BezierCurveTransformAnimation;
using Bezier::BezierAnimation::BezierCurveTransformPathPoint;
using Bezier::BezierAnimation::BezierCurveTransformSegment;
using Bezier::BezierAnimation::LoopMode;
using Bezier::BezierAnimation::Status;
using engine::Vector3;
using engine::testing::ExpectNear;
using engine::testing::kFrame;

// A path A (0, 0) -> B (2, 0) -> C (2, 2) of two 1 s segments moving a token.
class BezierPathTest : public engine::testing::EngineFixture {
 protected:
  // The path is created before the points because Point parents them to it. The fixed seed makes
  // random tangents repeatable, and the listener copies the segment index during the event, since
  // stopping resets it to 0.
  BezierPathTest() {
    Step();
    engine::Random::InitState(11);
    path = CreateWith<BezierCurveTransformAnimation>("Path");
    token = Create("Token");
    a = Point("A", {0, 0, 0});
    b = Point("B", {2, 0, 0});
    c = Point("C", {2, 2, 0});
    path->SetTarget(token);
    path->m_Segments = {Segment(a, b, 1), Segment(b, c, 1)};
    path->onAnimationEndEvent.AddListener([this] {
      ++ended;
      indexAtEnd = path->segmentIndex();
    });
  }
  // Adds a path point on a child of the path, placed by world position. The tangents keep their
  // defaults, (0, 0, -1) on leaving and (0, 0, 1) on arriving.
  BezierCurveTransformPathPoint* Point(const std::string& name, Vector3 at) {
    engine::SceneObject* o = Create(name, &path->gameObject());
    o->transform().SetPosition(at);
    return o->AddComponent<BezierCurveTransformPathPoint>();
  }
  static BezierCurveTransformSegment Segment(BezierCurveTransformPathPoint* from, BezierCurveTransformPathPoint* to,
                                             float seconds) {
    BezierCurveTransformSegment s;
    s.SetStartPoint(from);
    s.SetEndPoint(to);
    s.SetDuration(seconds);
    return s;
  }
  Vector3 at() const { return token->transform().position(); }
  // Builds a content document into the scene, woken at once when `wake`.
  std::optional<engine::BuiltContent> Build(const char* text, const char* file, bool wake) {
    engine::ContentTargets targets;
    targets.scene = &scene();
    targets.settings = &engine().settings();
    std::string error;
    auto built = engine::ContentDocument::Build(text, file, targets, error);
    EXPECT_TRUE(built) << error;
    // Leaving the roots asleep lets a test read what loading logged before the path plays. A
    // failed build returns empty, for the caller's ASSERT_TRUE.
    if (built && wake) engine::ContentDocument::Wake({}, built->roots);
    return built;
  }

  BezierCurveTransformAnimation* path = nullptr;
  engine::SceneObject* token = nullptr;
  BezierCurveTransformPathPoint *a = nullptr, *b = nullptr, *c = nullptr;
  int ended = 0;
  int indexAtEnd = -1;
};

TEST_F(BezierPathTest, TwoSegmentsInDefaultModeEndOnceAndStopAtTheEndPose) {
  token->transform().SetPosition({5, 5, 0});
  path->Play();
  ExpectNear(at(), {0, 0, 0});  // the start pose inside the call
  EXPECT_EQ(path->status(), Status::Running);
  RunFor(0.5);
  ExpectNear(at(), {1, 0, 0});
  RunFor(0.5 + kFrame);  // the first segment is over: the next starts at its time 0
  EXPECT_EQ(path->segmentIndex(), 1);
  ExpectNear(at(), {2, 0, 0});
  // time() counts along the whole path: 1 s for the finished segment plus 0 s in the new one.
  EXPECT_FLOAT_EQ(path->time(), 1);
  RunFor(1);
  // The token has reached C by now, 2 s and one frame into the run, but the end is raised by the
  // step after that.
  EXPECT_EQ(ended, 0);
  RunFrames(1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(indexAtEnd, 2);  // the end event sees the index one past the last segment
  EXPECT_EQ(path->status(), Status::Stopped);
  EXPECT_EQ(path->segmentIndex(), 0);
  EXPECT_EQ(path->time(), 0);
  ExpectNear(at(), {2, 2, 0});
  RunFor(1);
  EXPECT_EQ(ended, 1);
  ExpectNear(at(), {2, 2, 0});
}

// Discrete pauses at the hand-over with segment 1 selected at time 0, and a further second moves
// nothing until Resume. The last segment has no successor, so it ends the path as in Default mode.
TEST_F(BezierPathTest, DiscreteModePausesAtTheStartOfEachNextSegment) {
  path->SetLoopMode(LoopMode::Discrete);
  path->Play();
  RunFor(1 + kFrame);
  EXPECT_EQ(path->status(), Status::Paused);
  EXPECT_EQ(path->segmentIndex(), 1);
  EXPECT_EQ(path->segmentTime, 0);
  EXPECT_EQ(path->segmentProcess, 0);
  RunFor(1);
  ExpectNear(at(), {2, 0, 0});
  path->Resume();
  RunFor(0.5);
  ExpectNear(at(), {2, 1, 0});
  RunFor(0.5 + kFrame);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(path->status(), Status::Stopped);
  ExpectNear(at(), {2, 2, 0});
}

TEST_F(BezierPathTest, TheLoopModesRepeatWithoutStopping) {
  path->SetLoopMode(LoopMode::LoopAnimation);
  path->Play();
  // Two segments of 1 s and one hand-over frame for each bring the path back to segment 0 at time
  // 0; the end event is raised on the wrap.
  RunFor(2 + 2 * kFrame);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(path->segmentIndex(), 0);
  EXPECT_EQ(path->status(), Status::Running);
  ExpectNear(at(), {0, 0, 0});

  path->Stop();
  path->SetLoopMode(LoopMode::LoopSegment);
  path->Play();
  RunFor(5);
  EXPECT_EQ(ended, 1);  // never raised in LoopSegment
  EXPECT_EQ(path->segmentIndex(), 0);
  EXPECT_LT(at().x, 2);
}

// A duration of 0 gives progress 1 as soon as Play poses the target, which puts the token on B.
// The hand-over still waits for the next step, where segment 1 begins at progress 0, also at B.
TEST_F(BezierPathTest, ASegmentWithoutDurationIsDoneAtOnceAndTheNextStartsAtTheFollowingStep) {
  path->m_Segments.front().SetDuration(-3);
  EXPECT_EQ(path->m_Segments.front().duration(), 0);
  path->Play();
  EXPECT_EQ(path->segmentProcess, 1);
  ExpectNear(at(), {2, 0, 0});
  Step();
  EXPECT_EQ(path->segmentIndex(), 1);
  ExpectNear(at(), {2, 0, 0});
}

TEST_F(BezierPathTest, SeekingPosesTheTargetAndPausesInEveryMode) {
  // The segment index and pose expected after seeking to 2.5 s on this 2 s path. LoopAnimation
  // wraps to 0.5 s, halfway from A to B; the other modes hold the end of the last segment.
  struct Case {
    LoopMode mode;
    int index;
    Vector3 pose;
  };
  const Case cases[] = {
      {LoopMode::Default, 1, {2, 2, 0}},
      {LoopMode::LoopAnimation, 0, {1, 0, 0}},
      {LoopMode::Discrete, 1, {2, 2, 0}},
      {LoopMode::LoopSegment, 1, {2, 2, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.mode));
    path->Stop();
    path->SetLoopMode(k.mode);
    path->Process(2.5f);
    EXPECT_EQ(path->status(), Status::Paused);
    EXPECT_EQ(path->segmentIndex(), k.index);
    EXPECT_FLOAT_EQ(path->time(), 2.5f);
    ExpectNear(at(), k.pose);
    RunFor(0.5);
    ExpectNear(at(), k.pose);  // paused
  }
  // Many passes of a looping path at once.
  path->SetLoopMode(LoopMode::LoopAnimation);
  // 2001.25 s is 1000 passes of 2 s plus 1.25 s: segment 1, a quarter of the way from B to C. The
  // tolerance is wider because a float near 2000 resolves only about 0.0001 s.
  path->Process(2001.25f);
  EXPECT_EQ(path->segmentIndex(), 1);
  ExpectNear(at(), {2, 0.5f, 0}, 1e-3f);
  // A looping path without length has no place for a time: segment 0 at its start.
  for (BezierCurveTransformSegment& s : path->m_Segments) s.SetDuration(0);
  path->Process(2.5f);
  EXPECT_EQ(path->segmentIndex(), 0);
  EXPECT_EQ(path->segmentTime, 0);
  EXPECT_EQ(path->status(), Status::Paused);
  ExpectNear(at(), {2, 0, 0});  // progress 1 of a segment without length
}

// With the default tangents the control points are (0, 0, 0), (0, 0, -1), (2, 0, 1) and (2, 0, 0),
// so x = 2(3t^2 - 2t^3) and z = 3t(1 - t)(2t - 1). At t = 0.125 x is about 0.086, where a straight
// line would be at 0.25; at t = 0.25 z is about -0.28.
TEST_F(BezierPathTest, ABezierSegmentWithDefaultTangentsStaysOnTheLineInXAndYAndEasesAtBothEnds) {
  path->SetPathMode(BezierCurveTransformAnimation::PathMode::Bezier);
  path->m_Segments.resize(1);
  path->Play();
  std::vector<Vector3> samples;
  // samples[i] is taken at progress (i + 1) / 8, so samples[3] is the middle and samples[7] the
  // end.
  for (int i = 0; i < 8; ++i) {
    RunFor(0.125);
    samples.push_back(at());
  }
  for (const Vector3& p : samples) EXPECT_NEAR(p.y, 0, 1e-5f);
  EXPECT_NEAR(samples[3].x, 1, 1e-5f);  // halfway
  EXPECT_NEAR(samples[3].z, 0, 1e-5f);
  EXPECT_LT(samples[0].x, 0.25f * 0.5f);  // slow at the start
  EXPECT_GT(samples[6].x, 2 - 0.25f * 0.5f);  // and at the end
  EXPECT_LT(samples[1].z, -0.2f);  // off the line in z only
  EXPECT_GT(samples[5].z, 0.2f);
  ExpectNear(samples[7], {2, 0, 0});
}

// The points keep world scale 1, so the expected local scale is 1 over the parent's on each axis:
// 1 / 0.5 = 2, 1 / 4 = 0.25, 1 / -0.5 = -2, and 0 where the parent's scale is 0 and can't divide.
TEST_F(BezierPathTest, RotationAndWorldScaleBlendBetweenThePointsAndTheParentScaleIsUndone) {
  struct Case {
    Vector3 parentScale, local;
  };
  const Case cases[] = {
      {{0.5f, 1, 1}, {2, 1, 1}},
      {{0.5f, 0, 4}, {2, 0, 0.25f}},
      {{-0.5f, 1, 1}, {-2, 1, 1}},  // a mirrored parent divides too
  };
  b->transform().SetEulerAngles({0, 0, 90});
  path->m_Segments.resize(1);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.parentScale.x);
    engine::SceneObject* parent = Create("Holder");
    parent->transform().SetLocalScale(k.parentScale);
    token->transform().SetParent(&parent->transform());
    path->Stop();
    path->Play();
    RunFor(0.5);
    EXPECT_NEAR(token->transform().eulerAngles().z, 45, 1e-3f);
    RunFor(0.5 + 2 * kFrame);
    ExpectNear(token->transform().localScale(), k.local);
    EXPECT_NEAR(token->transform().eulerAngles().z, 90, 1e-3f);
  }
}

TEST_F(BezierPathTest, MissingPointsAndNegativeSectionsLeaveTheTargetAlone) {
  token->transform().SetPosition({7, 7, 0});
  path->m_Segments.front().SetEndPoint(nullptr);
  path->Play();
  RunFor(0.5);
  ExpectNear(at(), {7, 7, 0});
  Vector3 p{1, 2, 3}, s{1, 1, 1};
  engine::Quaternion q;
  // A refused call leaves the caller's values in place, which is why p is preset to (1, 2, 3).
  EXPECT_FALSE(path->GetPoint(p, q, s, -1, 0.5f, false));
  EXPECT_EQ(p, Vector3(1, 2, 3));
  EXPECT_EQ(log.CountContaining("Parameter name: section", engine::LogLevel::Error), 1);
  // Past the end without looping: the last end point exactly; with looping: the segment again.
  EXPECT_TRUE(path->GetPoint(p, q, s, 5, 0.5f, false));
  ExpectNear(p, {2, 2, 0});
  // Section 3 wraps to index 1 of the two segments, giving the point halfway from B to C. Segment
  // 0 still lacks its end point, but neither of these two calls needs it.
  EXPECT_TRUE(path->GetPoint(p, q, s, 3, 0.5f, true));
  ExpectNear(p, {2, 1, 0});
  // Without segments, Play does nothing.
  path->m_Segments.clear();
  path->Stop();
  path->Play();
  EXPECT_EQ(path->status(), Status::Stopped);
  EXPECT_FALSE(path->IsRunning());
}

TEST_F(BezierPathTest, ReversingRunsThePathBackwards) {
  path->ReverseSegments();
  path->Play();
  ExpectNear(at(), {2, 2, 0});
  RunFor(2 + 2 * kFrame);
  ExpectNear(at(), {0, 0, 0});
  // Segment 0 runs from C to B after the reversal and is turned back here; index 9 lies outside
  // the list and changes nothing.
  path->ReverseSegment(0);
  path->ReverseSegment(9);
  EXPECT_EQ(path->m_Segments[0].startPoint(), b);
  EXPECT_EQ(path->m_Segments[0].endPoint(), c);
}

// At 2 units per second, half a second of clock moves the token by 1. Changing the mode during a
// run keeps the progress made and changes which clock adds to it.
TEST_F(BezierPathTest, UpdateModesPickTheClock) {
  engine::Time::SetTimeScale(0);
  path->Play();
  RunFor(0.5);
  ExpectNear(at(), {0, 0, 0});  // game time stands still
  path->SetUpdateMode(2);
  RunFor(0.5);
  ExpectNear(at(), {1, 0, 0});  // unscaled time goes on
  engine::Time::SetTimeScale(1);
  path->SetUpdateMode(1);
  path->Stop();
  path->Play();
  RunFor(0.5);
  // One fixed step moves the token 0.04, so the tolerance of 0.05 allows for being a single step
  // early or late.
  EXPECT_NEAR(at().x, 1, 0.05f);  // by fixed steps of 0.02 s
}

TEST_F(BezierPathTest, EndListenersAreRemovedByTheirId) {
  int other = 0;
  const engine::ListenerId id = path->onAnimationEndEvent.AddListener([&] { ++other; });
  path->onAnimationEndEvent.RemoveListener(id);
  path->Play();
  RunFor(2.1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(other, 0);
}

TEST_F(BezierPathTest, ARandomFlightIsBuiltPlayedAndRemoved) {
  BezierCurveTransformAnimation::RandomTangent startRange{{-3, 1}, {-2, 2}, {-2, 1}};
  // Equal minimum and maximum pin the draw, so the end tangent is exactly (1, 0, -1), while the
  // start tangent can only be checked against its range.
  BezierCurveTransformAnimation::RandomTangent endRange{{1, 1}, {0, 0}, {-1, -1}};
  token->transform().SetEulerAngles({0, 0, 30});
  token->transform().SetLocalScale({3, 3, 3});
  BezierCurveTransformAnimation* flight =
      BezierCurveTransformAnimation::CreateRandomBezier(token, {1, 1, -1}, {4, 2, -1}, startRange, endRange, 1);
  ASSERT_NE(flight, nullptr);
  engine::SceneObject* holder = &flight->gameObject();
  EXPECT_EQ(holder->name(), "Bezier Token");
  ASSERT_EQ(holder->transform().childCount(), 2);
  auto* start = holder->transform().GetChild(0)->gameObject().GetComponent<BezierCurveTransformPathPoint>();
  auto* end = holder->transform().GetChild(1)->gameObject().GetComponent<BezierCurveTransformPathPoint>();
  EXPECT_EQ(start->gameObject().name(), "Start");
  EXPECT_EQ(end->gameObject().name(), "End");
  EXPECT_GE(start->startTangent().x, -3);
  EXPECT_LE(start->startTangent().x, 1);
  EXPECT_EQ(end->endTangent(), Vector3(1, 0, -1));
  EXPECT_EQ(flight->pathMode(), BezierCurveTransformAnimation::PathMode::Bezier);
  // Placed at the start inside the call, unrotated at world scale one.
  ExpectNear(at(), {1, 1, -1});
  EXPECT_NEAR(token->transform().eulerAngles().z, 0, 1e-3f);
  ExpectNear(token->transform().lossyScale(), {1, 1, 1});
  RunFor(1 + kFrame);
  ExpectNear(at(), {4, 2, -1});
  // The ref turns empty when the holder is destroyed, which a raw pointer couldn't show. Removal
  // is due at 1.2 s: the next wait ends one frame before that, and two more frames go past it.
  engine::Ref<engine::SceneObject> ref(holder);
  RunFor(0.2 - 2 * kFrame);
  EXPECT_TRUE(ref);
  RunFrames(2);
  EXPECT_FALSE(ref);

  // A negative duration: the piece is on the end position inside the call.
  flight = BezierCurveTransformAnimation::CreateRandomBezier(token, {0, 0, 0}, {-2, 3, 0}, startRange, endRange, -1);
  ExpectNear(at(), {-2, 3, 0});
  EXPECT_EQ(flight->m_Segments.front().duration(), 0);
  engine::Ref<engine::SceneObject> second(&flight->gameObject());
  // The removal delay comes from the duration as passed, -1 + 0.2 = -0.8 s, so it is already due
  // at the next step. The token isn't a child of the holder and keeps its end position.
  Step();
  EXPECT_FALSE(second);
  ExpectNear(at(), {-2, 3, 0});
}

// An authored path: points and segments by reference, played when it wakes.
constexpr const char* kAuthoredPath = R"({
  "objects": [
    {"id": "token", "name": "Authored token", "position": [9, 9, 0]},
    {"name": "Authored path", "components": [
       {"type": "BezierCurveTransformAnimation", "fields": {
          "m_PlayOnAwake": true, "m_LoopMode": "Default", "m_PathMode": "Linear", "m_Target": {"ref": "token"},
          "m_Segments": [{"m_Duration": 0.5, "m_StartPoint": {"ref": "a"}, "m_EndPoint": {"ref": "b"}}]}}],
     "children": [
       {"name": "A", "position": [-1, 0, 0], "components": [{"type": "BezierCurveTransformPathPoint", "id": "a"}]},
       {"name": "B", "position": [1, 0, 0], "components": [
          {"type": "BezierCurveTransformPathPoint", "id": "b", "fields": {"m_EndTangent": [0, 1, 0]}}]}]}
  ]
})";

// The refs are resolved by id, and Wake starts the path through m_PlayOnAwake. The target jumps
// from (9, 9) to A at once, and 0.25 s of the 0.5 s segment brings it to the middle.
TEST_F(BezierPathTest, AnAuthoredPathPlaysWhenItWakes) {
  ASSERT_TRUE(Build(kAuthoredPath, "path.json", true));
  auto* authored = scene().Find("Authored path")->GetComponent<BezierCurveTransformAnimation>();
  ASSERT_NE(authored, nullptr);
  ASSERT_EQ(authored->m_Segments.size(), 1u);
  EXPECT_EQ(authored->m_Segments[0].endPoint()->endTangent(), Vector3(0, 1, 0));
  engine::SceneObject* authoredToken = authored->target();
  ASSERT_NE(authoredToken, nullptr);
  EXPECT_EQ(authored->status(), Status::Running);
  ExpectNear(authoredToken->transform().position(), {-1, 0, 0});
  RunFor(0.25);
  ExpectNear(authoredToken->transform().position(), {0, 0, 0});
}

// An authored loop of one segment with a negative duration: read as 0 s (the loader goes through
// the duration's setter), posed at its end, then stopped with a warning instead of starting the
// segment again without end.
constexpr const char* kTimelessLoop = R"({
  "objects": [
    {"id": "token", "name": "Looping token", "position": [9, 9, 0]},
    {"name": "Looping path", "components": [
       {"type": "BezierCurveTransformAnimation", "fields": {
          "m_PlayOnAwake": true, "m_LoopMode": "LoopSegment", "m_Target": {"ref": "token"},
          "m_Segments": [{"m_Duration": -1, "m_StartPoint": {"ref": "a"}, "m_EndPoint": {"ref": "b"}}]}}],
     "children": [
       {"name": "A", "position": [-1, 0, 0], "components": [{"type": "BezierCurveTransformPathPoint", "id": "a"}]},
       {"name": "B", "position": [1, 0, 0], "components": [{"type": "BezierCurveTransformPathPoint", "id": "b"}]}]}
  ]
})";

TEST_F(BezierPathTest, ALoopOfSegmentsWithoutDurationPlaysOnceAndStops) {
  // Left asleep at first, so the warning about the duration is known to come from loading and not
  // from playing.
  std::optional<engine::BuiltContent> built = Build(kTimelessLoop, "loop.json", false);
  ASSERT_TRUE(built);
  EXPECT_EQ(log.CountContaining("the duration -1.000000 is negative; the segment lasts 0 s", engine::LogLevel::Warning), 1);
  engine::ContentDocument::Wake({}, built->roots);
  auto* authored = scene().Find("Looping path")->GetComponent<BezierCurveTransformAnimation>();
  ASSERT_EQ(authored->m_Segments.size(), 1u);
  EXPECT_EQ(authored->m_Segments[0].duration(), 0);
  RunFrames(3);
  EXPECT_EQ(authored->status(), Status::Stopped);
  ExpectNear(authored->target()->transform().position(), {1, 0, 0});
  EXPECT_EQ(log.CountContaining("every segment of its loop lasts 0 s; it has played once and stops",
                                engine::LogLevel::Warning),
            1);

  // A whole path of such segments in LoopAnimation mode: one pass, one end event, then it stops.
  log.Clear();
  path->SetLoopMode(LoopMode::LoopAnimation);
  path->m_Segments = {Segment(a, b, 0), Segment(b, c, 0)};
  path->Play();
  // A segment without duration takes one step, so six frames leave time for several passes; a
  // single end event shows that the path stopped after the first.
  RunFrames(6);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(path->status(), Status::Stopped);
  ExpectNear(at(), {2, 2, 0});
  EXPECT_EQ(log.CountContaining("it has played once and stops", engine::LogLevel::Warning), 1);
}

}  // namespace
