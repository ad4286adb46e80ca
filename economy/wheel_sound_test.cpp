/*
 * Checks the pin clicks in two ways: by calling PinTriggered directly at chosen speeds, and by
 * letting the clip's events call it during a whole spin. The first compares each sound exactly;
 * the second counts sounds against lower bounds.
 */
#include "economy/wheel_sound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "economy/spin_wheel_test_fixture.h"

namespace economy_testing {
namespace {

using SoundsTest = SpinWheelFixture;

TEST_F(SoundsTest, EachPinClickSoundsBySpeedAndWhetherTheWheelSlows) {
  struct Click {
    float speed;
    SoundItem sound;
    bool increasing;
  };
  // The order of the rows matters, as each is judged against the speed left by the one before: 10
  // then 8 is slowing, and the first row's 2 is compared with the starting 0.
  const Click clicks[] = {
      {2, SoundItem::Wheel_Of_Fortune_Single_Click_V1, true},    // speeding up, slow
      {7, SoundItem::Wheel_Of_Fortune_Single_Click_V2, true},    // exactly 7 counts as fast
      {10, SoundItem::Wheel_Of_Fortune_Single_Click_V2, true},
      {10, SoundItem::Wheel_Of_Fortune_Single_Click_V2, true},   // the same speed is not slowing
      {8, SoundItem::Wheel_Of_Fortune_Single_Click_V3, false},   // slowing, fast
      {6.9f, SoundItem::Wheel_Of_Fortune_Single_Click_V4, false},  // slowing, slow
      {0.5f, SoundItem::Wheel_Of_Fortune_Single_Click_V4, false},
  };
  OpenWheel();
  for (const Click& c : clicks) {
    // Cleared so that ElementsAre sees just this click's sound.
    sounds->played.clear();
    animator->speed = c.speed;
    pinSound->PinTriggered();
    EXPECT_THAT(sounds->played, ::testing::ElementsAre(c.sound)) << c.speed;
    EXPECT_EQ(pinSound->isIncreasing, c.increasing) << c.speed;
    EXPECT_EQ(pinSound->tempSpeed, c.speed);
  }
}

TEST_F(SoundsTest, ClicksFromTheClipsEventsFollowTheSpin) {
  engine::AnimationEvent pin;
  pin.functionName = "PinTriggered";
  for (int i = 0; i < 8; ++i) {
    // The events sit at 0 to 7/8 of the turn, so none falls on its end.
    pin.time = kTurnLength * float(i) / 8;
    clip.AddEvent(pin);
  }
  OpenWheel();
  wheel->StartSpinning();
  RunFor(2, 1.0 / 60);
  wheel->StopSpinning();
  ASSERT_TRUE(RunUntilRest());
  int fast = 0, slowing = 0;
  for (SoundItem s : sounds->played) {
    fast += s == SoundItem::Wheel_Of_Fortune_Single_Click_V2;
    slowing += s == SoundItem::Wheel_Of_Fortune_Single_Click_V3 || s == SoundItem::Wheel_Of_Fortune_Single_Click_V4;
  }
  EXPECT_GE(fast, 8);  // a turn and more at full speed in two seconds
  EXPECT_GE(slowing, 4);
  // No click may follow the end sound.
  EXPECT_EQ(sounds->played.back(), SoundItem::Wheel_Of_Fortune_End);
}

}  // namespace
}  // namespace economy_testing
