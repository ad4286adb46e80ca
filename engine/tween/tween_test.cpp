/*
 * Plays tweens frame by frame in a test engine and checks values, callbacks and lifetime at chosen
 * frames. The frame counts correspond to steps of 1/64 s, so 16 frames are 0.25 s and tweens end
 * exactly on a frame. Tests create objects, start tweens, run frames and then read the transform
 * or renderer back. Linear easing is used where a value halfway matters, so that it can be worked
 * out by hand.
 */
#include "engine/tween/tweens.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

class TweenTest : public testing::EngineFixture {};

// The delay takes frames 1 to 16 and the move frames 17 to 48. The position is also recorded
// inside the callback, which shows that the move is on its end value before the callback at the
// same time runs.
TEST_F(TweenTest, SequenceWithDelayMoveAndCallbackLandsOnItsEndAtTheRightFrame) {
  SceneObject* o = Create("box");
  o->transform().SetLocalPosition({0.1f, 0.3f, 0});
  int called = 0, completed = 0;
  Vector3 atCallback;
  Sequence s = tweens::MakeSequence();
  s.Append(tweens::LocalMove(o->transform(), {4.3f, 2.7f, 1}, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] {
        ++called;
        atCallback = o->transform().localPosition();
      });
  s.SetDelay(0.25f).OnComplete([&] { ++completed; });

  RunFrames(16);  // the delay: nothing moves
  EXPECT_EQ(o->transform().localPosition(), Vector3(0.1f, 0.3f, 0));
  RunFrames(16);  // halfway through the move
  // Half of the way from 0.1 to 4.3 is 0.1 + 2.1 = 2.2.
  EXPECT_NEAR(o->transform().localPosition().x, 2.2f, 1e-5);
  RunFrames(15);  // one frame short
  EXPECT_EQ(called, 0);
  EXPECT_LT(o->transform().localPosition().x, 4.3f);
  Step();  // 48 frames: 0.25 s + 0.5 s
  EXPECT_EQ(o->transform().localPosition(), Vector3(4.3f, 2.7f, 1));
  EXPECT_EQ(atCallback, Vector3(4.3f, 2.7f, 1));
  EXPECT_EQ(called, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(s.IsActive());
  RunFrames(10);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(completed, 1);
}

// Three ways to get a target are covered: the sequence takes it from its first child, the fade
// from its renderer, and the generic tween from SetTarget.
TEST_F(TweenTest, TweensDieSilentlyWithTheirDestroyedTarget) {
  SceneObject* o = Create("box");
  SpriteRenderer* r = o->AddComponent<SpriteRenderer>();
  int callbacks = 0;
  Sequence s = tweens::MakeSequence();
  s.Append(tweens::LocalMove(o->transform(), {4, 0, 0}, 0.5f)).AppendCallback([&] { ++callbacks; });
  s.OnComplete([&] { ++callbacks; });
  Tween fade = tweens::Fade(*r, 0, 1).OnComplete([&] { ++callbacks; });
  Tween other = tweens::To([] { return 0.0f; }, [](float) {}, 1, 1).SetTarget(o).OnComplete([&] { ++callbacks; });
  RunFrames(8);
  EXPECT_TRUE(s.IsActive());
  Destroy(o);
  // Long enough for the longest tween, 1 s, to have finished, so a survivor would have raised the
  // count.
  RunFrames(64);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(other.IsActive());
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(engine().GetSystem<TweenSystem>().activeCount(), 0u);
}

// Three yoyo cycles of 16 frames take the scale from 1 to 2, back to 1 and to 2 again. The odd
// number of cycles is why it ends on 2.
TEST_F(TweenTest, LoopsCallBackEveryCycleAndYoyoPlaysBack) {
  SceneObject* o = Create("box");
  int steps = 0, done = 0;
  Tween t = tweens::Scale(o->transform(), 2, 0.25f)
                .SetEase(Ease::Linear)
                .SetLoops(3, LoopType::Yoyo)
                .OnStepComplete([&] { ++steps; })
                .OnComplete([&] { ++done; });
  RunFrames(16);  // first cycle ends at 2
  EXPECT_EQ(o->transform().localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(steps, 1);
  RunFrames(8);  // halfway back
  EXPECT_FLOAT_EQ(o->transform().localScale().x, 1.5f);
  RunFrames(8);
  EXPECT_EQ(o->transform().localScale(), Vector3(1, 1, 1));
  RunFrames(16);
  EXPECT_EQ(o->transform().localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t.IsActive());
}

// One cycle lasts 0.5 s, or 32 frames. The second child takes its start value when it first
// begins, so it goes from 3 down to 1, and the next cycle starts from 1 without a jump.
TEST_F(TweenTest, EndlessSequenceRestartsAndKillingStopsWhereItIs) {
  SceneObject* o = Create("box");
  int cycles = 0;
  Sequence s = tweens::MakeSequence();
  s.Append(tweens::Scale(o->transform(), 3, 0.25f).SetEase(Ease::Linear))
      .Append(tweens::Scale(o->transform(), 1, 0.25f).SetEase(Ease::Linear));
  s.SetLoops(-1).OnStepComplete([&] { ++cycles; });
  RunFrames(32 * 3);
  EXPECT_EQ(cycles, 3);
  RunFrames(8);  // halfway up in the fourth cycle
  EXPECT_FLOAT_EQ(o->transform().localScale().x, 2);
  // An endless tween reports its share of the current cycle: 0.125 s of 0.5 s.
  EXPECT_FLOAT_EQ(s.ElapsedPercentage(), 0.25f);
  s.Kill();
  RunFrames(8);
  EXPECT_FLOAT_EQ(o->transform().localScale().x, 2);
  EXPECT_EQ(cycles, 3);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
  SceneObject* o = Create("box");
  int done = 0;
  Tween t = tweens::LocalMove(o->transform(), {8, 0, 0}, 1).OnComplete([&] { ++done; });
  RunFrames(4);
  t.Kill(true);
  EXPECT_EQ(o->transform().localPosition(), Vector3(8, 0, 0));
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t.IsActive());
  // The handle is no longer active, so a second kill does not call back again.
  t.Kill(true);
  EXPECT_EQ(done, 1);
}

// The joined move starts at 0 with the first and is longer, which makes the layout 0.5 s; the
// interval extends it to 0.75 s, where the end callback sits. The inserted callback at 0.125 s
// adds no length.
TEST_F(TweenTest, SequenceLayoutJoinInsertAndInterval) {
  SceneObject* a = Create("a");
  SceneObject* b = Create("b");
  std::vector<std::string> order;
  Sequence s = tweens::MakeSequence();
  s.Append(tweens::LocalMove(a->transform(), {1, 0, 0}, 0.25f).SetEase(Ease::Linear))
      .Join(tweens::LocalMove(b->transform(), {0, 1, 0}, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.25f)
      .AppendCallback([&] { order.push_back("end"); })
      .InsertCallback(0.125f, [&] { order.push_back("early"); });
  EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
  // At 0.125 s the first move is half done, the joined one a quarter, and the early callback is
  // just due.
  RunFrames(8);
  EXPECT_FLOAT_EQ(a->transform().localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(b->transform().localPosition().y, 0.25f);
  EXPECT_EQ(order, std::vector<std::string>{"early"});
  RunFrames(40);
  EXPECT_EQ(order, (std::vector<std::string>{"early", "end"}));
  EXPECT_EQ(b->transform().localPosition(), Vector3(0, 1, 0));
}

// From 350 to 10 the short way is 20 degrees forwards, so halfway is 0; plain interpolation would
// be at 180. A turn from 0 to 360 is no turn at all by the short way, hence FastBeyond360 for the
// second object.
TEST_F(TweenTest, RotationsTurnTheShortestWayOrThroughTheWholeTurn) {
  SceneObject* a = Create("a");
  SceneObject* b = Create("b");
  a->transform().SetLocalEulerAngles({0, 0, 350});
  tweens::LocalRotate(a->transform(), {0, 0, 10}, 0.5f).SetEase(Ease::Linear);
  tweens::LocalRotate(b->transform(), {0, 0, 360}, 0.5f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  RunFrames(16);
  // DeltaAngle accepts a value just below 360 as close to 0.
  EXPECT_NEAR(mathf::DeltaAngle(a->transform().localEulerAngles().z, 0), 0, 1e-3);
  EXPECT_NEAR(b->transform().localEulerAngles().z, 180, 1e-3);
  RunFrames(16);
  EXPECT_EQ(a->transform().localEulerAngles().z, 10.0f);
  EXPECT_EQ(b->transform().localEulerAngles().z, 0.0f);
}

TEST_F(TweenTest, FadeKeepsTheColourAndTweensRunOnInactiveObjects) {
  SceneObject* o = Create("glow");
  auto* r = o->AddComponent<SpriteRenderer>();
  r->color = {0.2f, 0.4f, 0.6f, 1};
  tweens::Fade(*r, 0, 0.25f).SetEase(Ease::Linear);
  o->SetActive(false);
  RunFrames(8);
  // Red is changed halfway through the fade. It must still be 1 at the end, which shows that the
  // fade leaves the other channels alone.
  r->color.r = 1;  // a change meanwhile stays
  RunFrames(8);
  EXPECT_EQ(r->color, Color(1, 0.4f, 0.6f, 0));
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  SceneObject* a = Create("a");
  SceneObject* b = Create("b");
  // With a scale of 0 game time stands still, so just the unscaled tween can arrive.
  Time::SetTimeScale(0);
  tweens::LocalMove(a->transform(), {1, 0, 0}, 0.25f);
  tweens::LocalMove(b->transform(), {1, 0, 0}, 0.25f).SetUpdate(TweenClock::Unscaled);
  RunFrames(16);
  EXPECT_EQ(a->transform().localPosition().x, 0.0f);
  EXPECT_EQ(b->transform().localPosition().x, 1.0f);
  Time::SetTimeScale(1);
}

TEST_F(TweenTest, ADelayCanBeSetAgainUntilItIsOver) {
  SceneObject* o = Create("a");
  Tween t = tweens::LocalMove(o->transform(), {1, 0, 0}, 0.25f).SetEase(Ease::Linear).SetDelay(1);
  RunFrames(8);
  t.SetDelay(0.25f);  // counted from the start: 0.125 s more
  // The delay is over exactly on this frame with no time left, so the object has not moved yet.
  RunFrames(8);
  EXPECT_EQ(o->transform().localPosition().x, 0.0f);
  RunFrames(8);
  EXPECT_FLOAT_EQ(o->transform().localPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(t.ElapsedPercentage(), 0.5f);
  t.SetDelay(5);  // too late: no effect
  RunFrames(8);
  EXPECT_EQ(o->transform().localPosition().x, 1.0f);
}

// The tween is made in Update, before the tween phase of the same frame, and has to sit out that
// phase. It therefore arrives 16 frames after the first step.
TEST_F(TweenTest, ATweenMadeInAFrameFirstMovesInTheNext) {
  struct Mover : Component {
    void Update() override {
      // An ended tween also tests false, so another frame would start a new one.
      if (!made) made = tweens::LocalMove(transform(), {1, 0, 0}, 0.25f).SetEase(Ease::Linear);
    }
    Tween made;
  };
  Mover* m = CreateWith<Mover>("m");
  Step();
  EXPECT_TRUE(m->made.IsActive());
  EXPECT_EQ(m->transform().localPosition().x, 0.0f);
  RunFrames(16);
  EXPECT_EQ(m->transform().localPosition().x, 1.0f);
  // Nothing is left to kill, because the finished tween has already ended.
  EXPECT_EQ(tweens::Kill(&m->gameObject()), 0);
}

TEST_F(TweenTest, KillByTargetAndCallbackErrorsAreContained) {
  SceneObject* o = Create("a");
  Tween t1 = tweens::LocalMove(o->transform(), {1, 0, 0}, 1);
  Tween t2 = tweens::Scale(o->transform(), 2, 1);
  EXPECT_TRUE(tweens::IsTweening(o));
  EXPECT_EQ(tweens::Kill(o), 2);
  // Kill takes effect at once, before another frame has run.
  EXPECT_FALSE(t1.IsActive() || t2.IsActive());
  EXPECT_FALSE(tweens::IsTweening(o));

  int after = 0;
  // This callback throws at 0.125 s. The other tween must still finish at 0.25 s, and the error
  // must be logged once.
  tweens::Scale(o->transform(), 2, 0.125f).OnComplete([] { throw std::runtime_error("boom"); });
  tweens::Scale(o->transform(), 3, 0.25f).OnComplete([&] { ++after; });
  RunFrames(16);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(log.CountContaining("boom", LogLevel::Error), 1);
}

}  // namespace
}  // namespace engine
