/*
 * Checks the angle and fraction arithmetic on plain values, and the timed steps by running an
 * engine fixture frame by frame. The fixture supplies a component to start routines on and a piece
 * for them to move. A routine makes its first step inside StartRoutine, so the expected poses
 * count that call as one step before any frame is run. The scheduler's routine count shows whether
 * a step has ended or is still waiting for its last frame.
 */
#include "level/minigame/minigame_helpers.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/engine_fixture.h"

namespace {

using engine::testing::ExpectNear;
using engine::testing::kFrame;

TEST(MinigameHelpersTest, AngleDistanceWrapsAroundTheCircle) {
  struct Case {
    float a, b, distance;
  };
  // The pairs cover both argument orders across zero, the largest possible distance (90 and 270),
  // a negative angle, more than one full turn, and 181, which is just past the half turn and so
  // comes back as 179.
  const Case cases[] = {{0, 359.5f, 0.5f}, {359.5f, 0, 0.5f}, {10, 20, 10},  {90, 270, 180},
                        {-5, 5, 10},       {720, 1, 1},       {181, 0, 179}, {0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(MinigameHelpers::AngleDistance(c.a, c.b), c.distance, 1e-4f) << c.a << " " << c.b;
}

TEST(MinigameHelpersTest, ToleranceComparesAcrossZero) {
  // 359.6 lies 0.4 from zero and passes a tolerance of 0.5, while 359.4 lies 0.6 away and fails.
  // The last case shows that the half turn itself is measured as 180, just outside 179.
  EXPECT_TRUE(MinigameHelpers::AnglesWithin(359.6f, 0, 0.5f));
  EXPECT_TRUE(MinigameHelpers::AnglesWithin(0.3f, 359.9f, 0.5f));
  EXPECT_FALSE(MinigameHelpers::AnglesWithin(359.4f, 0, 0.5f));
  EXPECT_FALSE(MinigameHelpers::AnglesWithin(180, 0, 179));
}

TEST(MinigameHelpersTest, FractionClampsAndTreatsNoDurationAsDone) {
  EXPECT_FLOAT_EQ(MinigameHelpers::Fraction(0.25f, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(MinigameHelpers::Fraction(0.75f, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(MinigameHelpers::Fraction(0.1f, 0), 1.0f);
  EXPECT_FLOAT_EQ(MinigameHelpers::Fraction(0.1f, -2), 1.0f);
  // Comparisons with NaN are false, so it takes the same branch as a duration of zero.
  EXPECT_FLOAT_EQ(MinigameHelpers::Fraction(0.1f, std::numeric_limits<float>::quiet_NaN()), 1.0f);
  EXPECT_FLOAT_EQ(MinigameHelpers::TravelTime(3, 2), 1.5f);
  EXPECT_FLOAT_EQ(MinigameHelpers::TravelTime(3, 0), 0.0f);
  EXPECT_FLOAT_EQ(MinigameHelpers::TravelTime(3, -1), 0.0f);
}

// Adds nothing to the base; the tests only need a component on which to call StartRoutine.
class RoutineOwner : public engine::Component {};

class MinigameStepTest : public engine::testing::EngineFixture {
 protected:
  RoutineOwner* owner = CreateWith<RoutineOwner>("Owner");
  engine::SceneObject* piece = Create("Piece");
};

TEST_F(MinigameStepTest, AGlideStepsOnTheGameClockAndLandsExactlyOnTheEnd) {
  const engine::Vector3 to{1.0f / 3, 2, 0};
  Step();
  // The first step is made in the starting call, with this frame's time.
  owner->StartRoutine(MinigameHelpers::Glide(piece, {}, to, 0.25f));
  ExpectNear(piece->transform().localPosition(), to * 0.0625f);
  // Each step covers a sixteenth of the way, so the starting call and 14 frames make 15/16 =
  // 0.9375.
  RunFrames(14);
  ExpectNear(piece->transform().localPosition(), to * 0.9375f);
  // The sixteenth step brings the fraction to 1, where Glide assigns the end itself; that is why
  // the next comparison can be exact.
  Step();
  EXPECT_EQ(piece->transform().localPosition(), to);
  EXPECT_EQ(engine().scheduler().routineCount(), 1u);  // what follows the glide runs a frame later
  // On this frame the loop condition fails, the final apply(1) runs and the routine finishes.
  Step();
  EXPECT_EQ(engine().scheduler().routineCount(), 0u);
}

TEST_F(MinigameStepTest, ZeroOrNegativeDurationsLandAtOnce) {
  for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    // The previous pass left the piece at the end position, so without this reset the later passes
    // would succeed even if the glide did nothing.
    piece->transform().SetLocalPosition({});
    owner->StartRoutine(MinigameHelpers::Glide(piece, {}, {3, 0, 0}, duration));
    EXPECT_EQ(piece->transform().localPosition(), engine::Vector3(3, 0, 0)) << duration;
    // A step that never enters the loop never waits, so it has already ended when StartRoutine
    // returns.
    EXPECT_EQ(engine().scheduler().routineCount(), 0u) << duration;
  }
  auto* sprite = piece->AddComponent<engine::SpriteRenderer>();
  owner->StartRoutine(MinigameHelpers::Fade(sprite, 1, 0.25f, 0));
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.25f);
}

TEST_F(MinigameStepTest, AFadeAndASlotGlideBlendLinearly) {
  auto* sprite = piece->AddComponent<engine::SpriteRenderer>();
  Step();
  // Over four frames the starting call brings alpha to 0.75, the next frame to 0.5, and two more
  // to 0.
  owner->StartRoutine(MinigameHelpers::Fade(sprite, 1, 0, 4 * kFrame));
  Step();
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.5f);
  RunFrames(2);
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.0f);

  engine::SceneObject* slot = Create("Slot");
  slot->transform().SetPosition({4, 4, 0});
  // Under a slot at x = 4 this world position becomes local x = -2. The first of two glide steps
  // halves that to -1, which is world x = 3, and the second reaches local zero.
  piece->transform().SetPosition({2, 4, 0});
  MinigameHelpers::Reparent(*piece, slot);
  ExpectNear(piece->transform().position(), {2, 4, 0});
  EXPECT_EQ(MinigameHelpers::FirstChild(slot), piece);
  owner->StartRoutine(MinigameHelpers::BlendToSlotCentre(piece, 2 * kFrame));
  ExpectNear(piece->transform().position(), {3, 4, 0});
  Step();
  EXPECT_EQ(piece->transform().localPosition(), engine::Vector3());
}

TEST_F(MinigameStepTest, EightQuarterTurnsOfFortyFiveDegreesReadBackWholeAngles) {
  // Turns by normalised interpolation of orientations, as the timed turn makes them.
  std::vector<float> seen;
  for (int k = 0; k < 8; ++k) {
    // Each turn starts from the rotation read back after the last one, so an error in any turn
    // would carry into those that follow.
    const engine::Quaternion from = piece->transform().localRotation();
    const engine::Quaternion to = from * engine::Quaternion::AngleAxis(45, {0, 0, 1});
    owner->StartRoutine(MinigameHelpers::Turn(piece, from, to, 0.25f));
    while (engine().scheduler().routineCount() > 0) Step();
    seen.push_back(piece->transform().localEulerAngles().z);
  }
  // The comparison is exact, with no tolerance, and the eighth turn has to read 0 rather than 360.
  EXPECT_EQ(seen, (std::vector<float>{45, 90, 135, 180, 225, 270, 315, 0}));
  // Turns by Euler angles and about a pivot read back exactly as well.
  for (int k = 0; k < 8; ++k) piece->transform().Rotate({0, 0, 45});
  EXPECT_EQ(piece->transform().localEulerAngles().z, 0);
  // Eight turns about the opposite axis also add up to a full circle, so the angle has to come
  // back to 0 once more.
  for (int k = 0; k < 8; ++k) piece->transform().RotateAround({1, 1, 0}, {0, 0, -1}, 45);
  EXPECT_EQ(piece->transform().eulerAngles().z, 0);
  EXPECT_EQ(MinigameHelpers::LocalZ(piece->transform()), 0);
}

}  // namespace
