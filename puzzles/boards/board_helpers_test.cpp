/*
 * Checks the angle distance and the time fraction at their edges, without a scene.
 */
#include "puzzles/boards/board_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardHelpersTest, AngleDistanceWrapsAroundTheCircle) {
  struct Case {
    float a, b, distance;
  };
  // The pairs cover both argument orders, a negative angle and more than one turn: 720 and 1
  // differ by 719, which leaves 359 and so a distance of 1.
  const Case cases[] = {{0, 359.5f, 0.5f}, {359.5f, 0, 0.5f}, {10, 20, 10},  {90, 270, 180},
                        {-5, 5, 10},       {720, 1, 1},       {181, 0, 179}, {0, 0, 0}};
  for (const Case& c : cases) EXPECT_NEAR(BoardHelpers::AngleDistance(c.a, c.b), c.distance, 1e-4f) << c.a << " " << c.b;
}

TEST(BoardHelpersTest, FractionClampsAndTreatsNoDurationAsDone) {
  EXPECT_FLOAT_EQ(BoardHelpers::Fraction(0.25f, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(BoardHelpers::Fraction(0.75f, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(BoardHelpers::Fraction(0.1f, 0), 1.0f);
}

}  // namespace
