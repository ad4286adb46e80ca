/*
 * Checks the clipping on axis-aligned rectangles, whose areas are easy to work out by hand.
 * Absolute areas are summed over the pieces, so a part returned twice would show as a total that
 * is too large.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backend/sdl/convex_clip.h"
#include "engine/testing/engine_fixture.h"

namespace engine::sdl {
namespace {

ClipPolygon Square(float x0, float y0, float x1, float y1) {
  // Texture coordinates run from 0 to 1 across the shape, so on a side of 10 a correct cut keeps
  // them at position / 10.
  return {{{x0, y0}, {0, 0}}, {{x1, y0}, {1, 0}}, {{x1, y1}, {1, 1}}, {{x0, y1}, {0, 1}}};
}
std::vector<Vector2> Region(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

float TotalArea(const std::vector<ClipPolygon>& pieces) {
  float a = 0;
  for (const ClipPolygon& p : pieces) a += std::fabs(ConvexClip::Area(p));
  return a;
}

TEST(ConvexClipTest, InsideKeepsTheOverlapWithInterpolatedTextureCoordinates) {
  const ClipPolygon in = ConvexClip::Inside(Square(0, 0, 10, 10), Region(5, -5, 20, 5));
  // The two shapes meet in x 5 to 10 and y 0 to 5, hence 25.
  EXPECT_FLOAT_EQ(std::fabs(ConvexClip::Area(in)), 25);
  for (const ClipVertex& v : in) {
    EXPECT_NEAR(v.uv.x, v.p.x / 10, 1e-5);
    EXPECT_NEAR(v.uv.y, v.p.y / 10, 1e-5);
  }
  EXPECT_TRUE(ConvexClip::Inside(Square(0, 0, 10, 10), Region(20, 20, 30, 30)).empty());
}

TEST(ConvexClipTest, EitherWindingOfTheRegionWorks) {
  std::vector<Vector2> clockwise = Region(5, -5, 20, 5);
  std::reverse(clockwise.begin(), clockwise.end());
  EXPECT_FLOAT_EQ(std::fabs(ConvexClip::Area(ConvexClip::Inside(Square(0, 0, 10, 10), clockwise))), 25);
}

TEST(ConvexClipTest, OutsideIsTheRestInPiecesThatDoNotOverlap) {
  // A hole in the middle: the pieces around it add up to the square less the hole.
  const auto pieces = ConvexClip::Outside(Square(0, 0, 10, 10), Region(3, 3, 7, 7));
  EXPECT_FLOAT_EQ(TotalArea(pieces), 100 - 16);
  // A region that covers the square leaves no piece; one that misses it leaves the full area.
  EXPECT_EQ(ConvexClip::Outside(Square(0, 0, 10, 10), Region(-1, -1, 11, 11)).size(), 0u);
  EXPECT_FLOAT_EQ(TotalArea(ConvexClip::Outside(Square(0, 0, 10, 10), Region(20, 20, 30, 30))), 100);
}

TEST(ConvexClipTest, SeveralMasksCountTheirOverlapOnce) {
  const std::vector<std::vector<Vector2>> masks{Region(0, 0, 6, 10), Region(4, 0, 10, 10)};
  // Inside the union: the whole square, the shared strip only once.
  EXPECT_FLOAT_EQ(TotalArea(ConvexClip::InsideAny(Square(0, 0, 10, 10), masks)), 100);
  // The masks cover x 0 to 10 of a shape 20 wide, so 100 of its 200 lies inside and 100 outside.
  // Counting the strip from 4 to 6 twice would give 120 inside.
  EXPECT_FLOAT_EQ(TotalArea(ConvexClip::InsideAny(Square(0, 0, 20, 10), masks)), 100);
  EXPECT_FLOAT_EQ(TotalArea(ConvexClip::OutsideAll(Square(0, 0, 20, 10), masks)), 100);
  EXPECT_TRUE(ConvexClip::InsideAny(Square(0, 0, 20, 10), {}).empty());
  EXPECT_FLOAT_EQ(TotalArea(ConvexClip::OutsideAll(Square(0, 0, 20, 10), {})), 200);
}

}  // namespace
}  // namespace engine::sdl
