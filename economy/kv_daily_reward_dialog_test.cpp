#include "economy/kv_daily_reward_dialog.h"

#include <gtest/gtest.h>

#include "engine/testing/engine_fixture.h"
#include "engine/ui/button.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::testing::kFrame;

// The dialog with its wheel and two buttons; the curves as authored: a speed-up that reaches
// 0.6 at half a second and a slow-down that takes 5 % of the step each frame for half a second
// (set-up ends both at 1 after a second).
class DailyWheelTest : public engine::testing::EngineFixture {
 protected:
  DailyWheelTest() {
    engine::SceneObject* root = Create("Daily reward");
    wheelObject = Create("Wheel", root);
    spin = CreateWith<engine::Button>("Spin", root);
    stop = CreateWith<engine::Button>("Stop", root);
    root->SetActive(false);  // its fields are set before it is enabled, as content does
    dialog = root->AddComponent<KvDailyRewardDialog>();
    dialog->wheelHolder = wheelObject;
    dialog->spinButton = spin;
    dialog->stopSpinningButton = stop;
    dialog->speedUpCurve = AnimationCurve({Keyframe(0, 0), Keyframe(0.5f, 0.6f)});
    dialog->slowDownCurve = AnimationCurve({Keyframe(0, 0.05f), Keyframe(0.5f, 0.05f)});
    root->SetActive(true);
    Step();
  }
  float WheelAngle() const { return wheelObject->transform().eulerAngles().z; }

  engine::SceneObject* wheelObject = nullptr;
  engine::Button *spin = nullptr, *stop = nullptr;
  KvDailyRewardDialog* dialog = nullptr;
};

TEST_F(DailyWheelTest, SetUpEndsBothCurvesAtFullSpeedAndOnlyTheSpinButtonIsUsable) {
  ASSERT_EQ(dialog->speedUpCurve.length(), 2);
  EXPECT_EQ(dialog->speedUpCurve.keys[0].time, 0);
  EXPECT_EQ(dialog->speedUpCurve.keys[1].time, 1);  // the key at 0.5 gave way to the one at 1
  EXPECT_EQ(dialog->speedUpCurve.keys[1].value, 1);
  EXPECT_FLOAT_EQ(dialog->speedUpCurve.keys[0].outTangent, 1);  // key 0 smoothed towards its neighbour
  ASSERT_EQ(dialog->slowDownCurve.length(), 2);
  EXPECT_EQ(dialog->slowDownCurve.keys[1].time, 1);
  // A curve that goes on past that time loses the added key instead (the one before its end).
  KvDailyRewardDialog* other = Create("Other")->AddComponent<KvDailyRewardDialog>();
  other->speedUpCurve = AnimationCurve({Keyframe(0, 0), Keyframe(0.5f, 0.6f), Keyframe(2, 1)});
  Step();
  ASSERT_EQ(other->speedUpCurve.length(), 3);
  EXPECT_EQ(other->speedUpCurve.keys[1].time, 0.5f);
  EXPECT_EQ(other->speedUpCurve.keys[2].time, 2);
  EXPECT_TRUE(spin->interactable);
  EXPECT_FALSE(stop->interactable);
  EXPECT_FALSE(dialog->spinning);
}

TEST_F(DailyWheelTest, TheWheelSpeedsUpAlongItsCurveAndKeepsFullSpeed) {
  spin->Press();
  EXPECT_TRUE(dialog->spinning);
  EXPECT_FALSE(spin->interactable);
  EXPECT_TRUE(stop->interactable);
  EXPECT_NEAR(WheelAngle(), 0.1f, 1e-4);  // the first pass turns by the resting step at once
  float turned = 0.1f;
  for (int frame = 1; frame <= 80; ++frame) {
    const float step = dialog->speedUpCurve.Evaluate(float(frame * kFrame)) * 15;
    EXPECT_NEAR(dialog->angle, step, 1e-4) << frame;
    Step();
    turned += step;
  }
  EXPECT_FLOAT_EQ(dialog->angle, 15);  // 15 degrees a frame at the curve's end
  RunFrames(10);
  EXPECT_FLOAT_EQ(dialog->angle, 15);
  EXPECT_NEAR(WheelAngle(), engine::mathf::NormalizeAngle(turned + 150), 1e-2);
}

TEST_F(DailyWheelTest, StopSlowsTheWheelFromItsCurrentStepUntilItStandsStill) {
  spin->Press();
  RunFrames(20);
  const float reached = dialog->angle;
  ASSERT_GT(reached, 1);
  ASSERT_LT(reached, 15);
  stop->Press();
  EXPECT_FALSE(stop->interactable);
  EXPECT_FALSE(spin->interactable);
  Step();
  // No step further up the speed-up curve: the step shrinks by the slow-down curve at once.
  EXPECT_NEAR(dialog->angle, reached * (1 - dialog->slowDownCurve.Evaluate(float(kFrame))), 1e-4);
  int frames = 0;
  while (dialog->spinning && frames < 1000) {
    EXPECT_GE(dialog->angle, 0.1f);
    Step();
    ++frames;
  }
  EXPECT_FALSE(dialog->spinning);
  EXPECT_EQ(dialog->angle, 0);
  EXPECT_TRUE(spin->interactable);
  EXPECT_FALSE(stop->interactable);
  EXPECT_GT(frames, 10);
  const float rest = WheelAngle();
  RunFrames(5);
  EXPECT_EQ(WheelAngle(), rest);
  EXPECT_EQ(log.CountContaining(" 2: 1"), frames + 1);
  EXPECT_EQ(log.Count("1: 0.05 2: 1"), 1);
}

TEST_F(DailyWheelTest, PastTheEndOfEitherCurveTheStepHoldsWhileSpeedingUpAndShrinksWhileSlowing) {
  // With accelerationTime 0.5 both curves reach it before their end.
  RestartEngine();
  engine::SceneObject* root = Create("Daily reward");
  wheelObject = Create("Wheel", root);
  spin = CreateWith<engine::Button>("Spin", root);
  stop = CreateWith<engine::Button>("Stop", root);
  root->SetActive(false);
  dialog = root->AddComponent<KvDailyRewardDialog>();
  dialog->wheelHolder = wheelObject;
  dialog->spinButton = spin;
  dialog->stopSpinningButton = stop;
  dialog->accelerationTime = 0.5f;
  dialog->speedUpCurve = AnimationCurve::Linear(0, 0, 0.2f, 1);
  dialog->slowDownCurve = AnimationCurve({Keyframe(0, 0.5f), Keyframe(0.1f, 0.5f)});
  root->SetActive(true);
  Step();
  spin->Press();
  RunFrames(60);
  const float held = dialog->angle;
  EXPECT_GE(dialog->speedUpCurve.Evaluate(float(60 * kFrame)), 0.5f);
  RunFrames(10);
  EXPECT_EQ(dialog->angle, held);
  stop->Press();
  RunFrames(30);
  EXPECT_FALSE(dialog->spinning);
  EXPECT_TRUE(spin->interactable);
}

TEST_F(DailyWheelTest, DisablingAndEnablingLeavesOneListenerOnEachButton) {
  const size_t spins = spin->onClick.listenerCount();
  const size_t stops = stop->onClick.listenerCount();
  for (int i = 0; i < 3; ++i) {
    dialog->SetEnabled(false);
    EXPECT_EQ(spin->onClick.listenerCount(), spins - 1);
    EXPECT_EQ(stop->onClick.listenerCount(), stops - 1);
    dialog->SetEnabled(true);
  }
  EXPECT_EQ(spin->onClick.listenerCount(), spins);
  EXPECT_EQ(stop->onClick.listenerCount(), stops);
  // One press, one turn a frame.
  spin->Press();
  Step();
  const float before = WheelAngle();
  const float step = dialog->angle;
  Step();
  EXPECT_NEAR(WheelAngle(), engine::mathf::NormalizeAngle(before + step), 1e-4);
}

}  // namespace
