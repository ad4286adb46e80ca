#include "presentation/kv_waver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/engine_fixture.h"
#include "engine/tween/easing.h"
#include "engine/tween/tweens.h"

namespace {

using engine::testing::kFrame;

class KVWaverTest : public engine::testing::EngineFixture {
 protected:
  KVWaverTest() {
    Step();
    engine::Random::InitState(7);
  }
  // A waver that does not play by itself, on a new object.
  KVWaver* Waver(const std::string& name = "Tile") {
    KVWaver* w = CreateWith<KVWaver>(name);
    w->playOnStart = false;
    return w;
  }
  // The z angle in (-180, 180].
  static float Z(const KVWaver* w) { return engine::mathf::DeltaAngle(0, w->transform().localEulerAngles().z); }
};

TEST_F(KVWaverTest, OnlyRotateSwingsFortyFiveDegreesEachWayOneSecondPerSwingInOutSine) {
  KVWaver* w = CreateWith<KVWaver>("Sign");
  w->rotate = true;
  Step();  // the first frame plays; the swing moves from the next one
  struct Sample {
    double at;  // seconds after the first frame
    float z;
  };
  const float quarter = 45 * engine::easing::Evaluate(engine::Ease::InOutSine, 0.25f);
  const std::vector<Sample> samples = {
      {0.25, quarter}, {0.5, 22.5f}, {1.0, 45},
      {1.5, 0}, {2.0, -45}, {3.0, 45}};
  double t = 0;
  for (const Sample& s : samples) {
    RunFor(s.at - t);
    t = s.at;
    EXPECT_NEAR(Z(w), s.z, 1e-3f) << "at " << s.at;
  }
}

TEST_F(KVWaverTest, APauseBetweenSwingsRunsOnTheEventRunnerWhileTheObjectIsInactive) {
  KVWaver* w = Waver();
  w->rotate = true;
  w->pause = 0.5f;
  Step();
  w->Play();
  RunFor(1 + kFrame);  // the first swing is done
  EXPECT_NEAR(Z(w), 45, 1e-3f);
  w->gameObject().SetActive(false);
  RunFor(0.5 - kFrame);  // resting
  EXPECT_NEAR(Z(w), 45, 1e-3f);
  RunFor(0.5);
  EXPECT_NEAR(Z(w), 0, 1e-3f);  // halfway back, inactive all the while
  RunFor(0.5);
  EXPECT_NEAR(Z(w), -45, 1e-3f);
}

TEST_F(KVWaverTest, UpdateRotateSwingsWideThenStepsBackToTheConfiguredSwing) {
  struct Case {
    int count;
    std::vector<float> peaks, durations;
  };
  const std::vector<Case> cases = {
      {3, {90, -70, 50, -30, 30}, {1.6667f, 1.3333f, 1, 1, 1}},
      // No count: back at the first completed swing.
      {0, {90, -30, 30}, {1, 1, 1}},
      {-2, {90, -30, 30}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    KVWaver* w = Waver();
    w->rotate = true;
    w->angleOffset = 30;
    Step();
    w->Play();
    RunFor(0.5);  // halfway through the first swing
    w->UpdateRotate(90, 2, c.count);
    EXPECT_NEAR(w->rotateTweener.Duration(), 1, 1e-4f);  // the rest of a 2 s swing
    std::vector<float> peaks, durations;
    engine::Tween current = w->rotateTweener;
    for (int frame = 0; frame < 64 * 12 && peaks.size() < c.peaks.size(); ++frame) {
      Step();
      if (!(w->rotateTweener == current)) {
        current = w->rotateTweener;
        peaks.push_back(Z(w));
        durations.push_back(current.Duration());
      }
    }
    ASSERT_EQ(peaks.size(), c.peaks.size());
    for (size_t i = 0; i < peaks.size(); ++i) {
      EXPECT_NEAR(peaks[i], c.peaks[i], 1e-3f) << "swing " << i;
      EXPECT_NEAR(durations[i], c.durations[i], 1e-3f) << "swing " << i;
    }
    w->gameObject().SetActive(false);
  }
}

TEST_F(KVWaverTest, UpdateRotateToTheConfiguredSwingWithNoCountStaysFinite) {
  KVWaver* w = Waver();
  w->rotate = true;
  w->angleOffset = 30;
  Step();
  w->Play();
  RunFor(0.25);
  w->UpdateRotate(30, 1, 0);  // nothing to return: 0 over 0 swings
  EXPECT_FALSE(std::isnan(w->rotateReturnValue));
  EXPECT_FALSE(std::isnan(w->rotateReturnPeriod));
  RunFor(3);
  EXPECT_FALSE(std::isnan(w->rotateUpdatedValue));
  EXPECT_FLOAT_EQ(w->rotateUpdatedValue, 30);
  EXPECT_FLOAT_EQ(w->rotateUpdatedPeriod, 1);
  EXPECT_LE(std::fabs(Z(w)), 30.001f);
}

TEST_F(KVWaverTest, ARandomAmplitudeReplacesEveryOtherAmplitude) {
  KVWaver* w = Waver();
  w->rotate = true;
  w->randomOffset = true;
  w->minMaxAngleOffset = {20, 10};  // reversed: swapped before the first frame
  Step();
  EXPECT_EQ(w->minMaxAngleOffset, engine::Vector2(10, 20));
  w->Play();
  RunFor(0.25);
  w->UpdateRotate(90, 2, 3);
  EXPECT_GE(w->rotateUpdatedValue, 10);
  EXPECT_LE(w->rotateUpdatedValue, 20);
  EXPECT_EQ(w->angleOffset, w->rotateUpdatedValue);
  // Without its flag a reversed pair stays as it is.
  KVWaver* other = Waver("Other");
  other->minMaxPosX = {3, 1};
  Step();
  EXPECT_EQ(other->minMaxPosX, engine::Vector2(3, 1));
}

TEST_F(KVWaverTest, StopFullRotateAtStepsFromTheRoundedAngleToTheTarget) {
  KVWaver* w = Waver();
  w->addAngle = 1;
  w->rotateFullCircle = true;
  Step();
  w->Play();  // a spin, which StopFullRotateAt ends
  w->transform().SetEulerAngles({0, 0, 350.4f});
  w->StopFullRotateAt(90);
  EXPECT_EQ(w->transform().eulerAngles().z, 351);
  RunFrames(9);
  EXPECT_EQ(w->transform().eulerAngles().z, 0);
  RunFrames(90);
  EXPECT_EQ(w->transform().eulerAngles().z, 90);
  RunFrames(10);
  EXPECT_EQ(w->transform().eulerAngles().z, 90);

  // A step that never meets the target keeps turning.
  w->addAngle = 4;
  w->transform().SetEulerAngles({0, 0, 0});
  w->StopFullRotateAt(90);
  RunFrames(500);
  const float z = w->transform().eulerAngles().z;
  Step();
  EXPECT_EQ(w->transform().eulerAngles().z, std::fmod(z + 4, 360.0f));
}

TEST_F(KVWaverTest, SpinsTurnByTheirStepEveryFrameAndStackWhenStartedTwice) {
  KVWaver* w = Waver();
  w->addAngle = 2;
  Step();
  auto perFrame = [&] {
    const float before = w->transform().localEulerAngles().z;
    Step();
    return engine::mathf::DeltaAngle(before, w->transform().localEulerAngles().z);
  };
  w->RotateFullCircle(true);
  EXPECT_NEAR(perFrame(), 2, 1e-3f);
  w->RotateFullCircle(true);  // a second spin beside the first
  EXPECT_NEAR(perFrame(), 4, 1e-3f);
  w->SetFullCircleRotation(3);  // ends the stored (newer) spin only
  EXPECT_NEAR(perFrame(), 5, 1e-3f);
  EXPECT_EQ(w->addAngle, 3);
  w->RotateFullCircle(false);
  Step();
  EXPECT_NEAR(perFrame(), 0, 1e-3f);
}

TEST_F(KVWaverTest, RotateOnceMakesOneFullTurnAtTheGivenSpeed) {
  struct Case {
    float speed;
    double quarterTime;
    float quarterZ;
    double turnTime;
  };
  for (Case c : {Case{90, 1, 90, 4}, Case{-180, 0.5, -90, 2}}) {
    SCOPED_TRACE(c.speed);
    KVWaver* w = Waver();
    w->transform().SetLocalEulerAngles({0, 0, 10});
    w->RotateOnce(c.speed);
    RunFor(c.quarterTime - kFrame);
    EXPECT_NEAR(Z(w), 10 + c.quarterZ, 1e-3f);
    RunFor(c.turnTime - c.quarterTime);
    EXPECT_NEAR(Z(w), 10, 1e-3f);
    w->gameObject().SetActive(false);
  }
  // A speed of 0 holds the start rotation every frame.
  KVWaver* w = Waver();
  w->transform().SetLocalEulerAngles({0, 0, 25});
  w->RotateOnce(0);
  w->transform().SetLocalEulerAngles({0, 0, 60});
  RunFrames(3);
  EXPECT_NEAR(Z(w), 25, 1e-3f);
}

TEST_F(KVWaverTest, TwoPlaysRunTwoPulsesAndStopEndsOnlyTheNewer) {
  KVWaver* w = Waver();
  w->scaleX = w->scaleY = true;
  w->scale = {2, 2};
  w->period = 0.5f;
  Step();
  w->Play();
  RunFor(0.5);
  EXPECT_NEAR(w->transform().localScale().x, 2, 1e-4f);
  EXPECT_EQ(w->transform().localScale().z, 1);
  w->Play();
  w->Stop();
  EXPECT_FALSE(w->scaleSequence);
  const float before = w->transform().localScale().x;
  RunFor(0.25);
  EXPECT_NE(w->transform().localScale().x, before);  // the first pulse goes on
  EXPECT_TRUE(engine::tweens::IsTweening(&w->gameObject()));

  // One Play and a Stop freeze the object where it is.
  KVWaver* single = Waver("Single");
  single->scaleX = true;
  single->scale = {3, 0};
  single->Play();
  RunFor(0.25);
  single->Stop();
  const engine::Vector3 frozen = single->transform().localScale();
  EXPECT_GT(frozen.x, 1);
  EXPECT_EQ(frozen.y, 1);
  RunFor(1);
  EXPECT_EQ(single->transform().localScale(), frozen);
  EXPECT_FALSE(engine::tweens::IsTweening(&single->gameObject()));
}

TEST_F(KVWaverTest, BothPlayFlagsOnAFreshObjectPlayOnceAndEnablingPlaysAgain) {
  engine::SceneObject* o = Create("Gear");
  o->SetActive(false);
  auto* w = o->AddComponent<KVWaver>();
  w->playOnEnable = true;
  w->rotateFullCircle = true;
  w->addAngle = 1;
  int enabled = 0;
  w->onEnable.events.emplace_back();
  w->onEnable.events.back().eventToInvoke.AddListener([&] { ++enabled; });
  o->SetActive(true);
  Step();
  const float z = w->transform().localEulerAngles().z;
  Step();
  EXPECT_NEAR(w->transform().localEulerAngles().z - z, 1, 1e-3f);  // one spin
  o->SetActive(false);  // the spin ends with the object
  o->SetActive(true);
  const float z2 = w->transform().localEulerAngles().z;
  Step();
  EXPECT_NEAR(w->transform().localEulerAngles().z - z2, 1, 1e-3f);
  EXPECT_EQ(enabled, 2);
}

TEST_F(KVWaverTest, TheAlphaPulseAndItsRandomDelays) {
  engine::SceneObject* o = Create("Lamp");
  auto* sprite = o->AddComponent<engine::SpriteRenderer>();
  sprite->color = {1, 0, 0, 1};
  auto* w = o->AddComponent<KVWaver>();  // records the colour when created
  w->playOnStart = false;
  w->alpha = true;
  w->period = 0.5f;
  Step();  // the element is recorded before the first frame
  w->Play();
  RunFor(0.5);
  EXPECT_NEAR(sprite->color.a, 0.5f, 1e-4f);
  EXPECT_EQ(sprite->color.r, 1);
  RunFor(0.5);
  EXPECT_NEAR(sprite->color.a, 1, 1e-4f);
  w->ResetWaver();
  EXPECT_EQ(sprite->color, (engine::Color{1, 0, 0, 1}));

  // Random delays of none draw again every frame instead of calling themselves for ever.
  KVWaver* blink = Waver("Blink");
  auto* glow = blink->gameObject().AddComponent<engine::SpriteRenderer>();
  blink->alpha = true;
  blink->alphaRandomPause = true;
  blink->minMaxAlphaPause = {0, 0};
  blink->period = 0.25f;
  Step();
  blink->Play();
  RunFor(0.25);
  EXPECT_NEAR(glow->color.a, 0.5f, 1e-4f);
  EXPECT_EQ(log.ErrorCount(), 0);

  // Without a renderer the pulse does nothing.
  KVWaver* bare = Waver("Bare");
  bare->alpha = true;
  Step();
  bare->Play();
  EXPECT_FALSE(bare->alphaSequence);
}

TEST_F(KVWaverTest, TheDriftMovesToRandomPointsUntilAReset) {
  KVWaver* w = Waver();
  w->positionX = true;
  w->positionOffset = {1, 0};
  w->randomPosition = true;
  w->minMaxPosX = {0.5f, 0.5f};
  w->minMaxPosY = {0.25f, 0.25f};
  w->period = 0.25f;
  Step();
  w->Play();
  RunFor(0.25);
  engine::testing::ExpectNear(w->transform().localPosition(), {1.5f, 0.25f, 0});
  const engine::Tween loopIn = w->positionIn;
  RunFor(0.25);
  EXPECT_FALSE(w->positionIn == loopIn);  // a drift move towards a new random point began

  // After a reset the end of a cycle puts the object home and starts no drift.
  w->usePosProp = true;
  w->ResetWaver();
  engine::testing::ExpectNear(w->transform().localPosition(), {0, 0, 0});
  RunFor(0.5);
  w->Play();
  const engine::Tween resetIn = w->positionIn;
  RunFor(1);
  EXPECT_TRUE(w->positionIn == resetIn);
  w->transform().SetLocalPosition({4, 4, 0});
  w->GetNewRandomPos();
  engine::testing::ExpectNear(w->transform().localPosition(), {0, 0, 0});
}

}  // namespace
