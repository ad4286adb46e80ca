#include "engine/physics/geometry_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace engine::physics {
namespace {

// Right triangle with legs of 4 along the axes; its hypotenuse is x + y = 4.
Shape2D Triangle() { return Shape2D::Polygon({{0, 0}, {4, 0}, {0, 4}}); }
// An L: a 4 x 4 square with the 3 x 3 top right part cut away (concave corner at (1, 1)).
Shape2D Ell() { return Shape2D::Polygon({{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}); }
Shape2D Box(Vector2 c, Vector2 size) {
  const Vector2 h = size * 0.5f;
  return Shape2D::Polygon({{c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}, {c.x - h.x, c.y + h.y}});
}

struct OverlapCase {
  const char* what;
  Shape2D a, b;
  bool overlap;
  float distance;  // expected gap (0 when overlapping)
};

TEST(Geometry2DTest, OverlapAndDistanceAgreeWithHandComputedCases) {
  const float d3 = float(std::sqrt(2.0));  // distance from (3, 3) to the hypotenuse: |3 + 3 - 4| / sqrt(2)
  const OverlapCase cases[] = {
      {"circle beyond the hypotenuse", Triangle(), Shape2D::Circle({3, 3}, 1), false, d3 - 1},
      {"circle reaching over the hypotenuse", Triangle(), Shape2D::Circle({3, 3}, 1.5f), true, 0},
      {"small circle inside the triangle", Triangle(), Shape2D::Circle({1, 1}, 0.1f), true, 0},
      {"circle touching a vertex", Triangle(), Shape2D::Circle({5, 0}, 1), true, 0},
      {"circle just short of a vertex", Triangle(), Shape2D::Circle({5, 0}, 0.99f), false, 0.01f},
      {"circle in the notch of the L", Ell(), Shape2D::Circle({2.5f, 2.5f}, 1), false, 0.5f},
      {"larger circle in the notch reaches both inner edges", Ell(), Shape2D::Circle({2.5f, 2.5f}, 1.6f), true, 0},
      {"circle inside the arm of the L", Ell(), Shape2D::Circle({0.5f, 3}, 0.4f), true, 0},
      {"boxes sharing an edge", Box({0, 0}, {2, 2}), Box({2, 0}, {2, 2}), true, 0},
      {"boxes a hair apart", Box({0, 0}, {2, 2}), Box({2.01f, 0}, {2, 2}), false, 0.01f},
      {"box wholly inside a box", Box({0, 0}, {10, 10}), Box({1, 1}, {1, 1}), true, 0},
      {"box wholly inside the triangle", Triangle(), Box({1, 1}, {0.5f, 0.5f}), true, 0},
      {"box in the notch of the L", Ell(), Box({2.5f, 2.5f}, {1, 1}), false, 1},
      {"capsule beside a box", Shape2D::Capsule({0, 0}, {0, 4}, 1), Box({2.5f, 2}, {1, 1}), false, 1},
      {"capsule reaching a box", Shape2D::Capsule({0, 0}, {0, 4}, 1), Box({1.4f, 2}, {1, 1}), true, 0},
      {"capsule end near a circle", Shape2D::Capsule({0, 0}, {0, 4}, 1), Shape2D::Circle({0, 7}, 1.5f), false, 0.5f},
      {"crossing capsules", Shape2D::Capsule({-2, 0}, {2, 0}, 0.1f), Shape2D::Capsule({0, -2}, {0, 2}, 0.1f), true, 0},
      {"circles apart", Shape2D::Circle({0, 0}, 1), Shape2D::Circle({3, 4}, 2), false, 2},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Overlap(c.a, c.b), c.overlap);
    EXPECT_EQ(Overlap(c.b, c.a), c.overlap);
    EXPECT_NEAR(Distance(c.a, c.b), c.distance, 1e-4f);
  }
}

TEST(Geometry2DTest, PointContainmentIncludesBoundariesAndHonoursConcavity) {
  struct Case {
    const char* what;
    Shape2D shape;
    Vector2 p;
    bool inside;
  } cases[] = {
      {"inside the arm of the L", Ell(), {0.5f, 3}, true},
      {"in the notch of the L", Ell(), {2.5f, 2.5f}, false},
      {"on the concave corner", Ell(), {1, 1}, true},
      {"on the hypotenuse", Triangle(), {2, 2}, true},
      {"just past the hypotenuse", Triangle(), {2.01f, 2}, false},
      {"on a circle's rim", Shape2D::Circle({1, 1}, 2), {3, 1}, true},
      {"past a circle's rim", Shape2D::Circle({1, 1}, 2), {3.01f, 1}, false},
      {"inside a capsule's round end", Shape2D::Capsule({0, 0}, {0, 4}, 1), {0.6f, 4.7f}, true},
      {"outside a capsule's corner", Shape2D::Capsule({0, 0}, {0, 4}, 1), {0.8f, 4.8f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ContainsPoint(c.shape, c.p), c.inside);
  }
}

TEST(Geometry2DTest, DegenerateShapes) {
  EXPECT_TRUE(Shape2D::Polygon({{0, 0}, {1, 0}}).empty());
  EXPECT_FALSE(Overlap(Shape2D::Polygon({{0, 0}, {1, 0}}), Shape2D::Circle({0, 0}, 5)));
  // A capsule with no length is a circle.
  EXPECT_EQ(Shape2D::Capsule({1, 1}, {1, 1}, 1).core, Shape2D::Core::Point);
  Shape2D bad = Shape2D::Circle({std::nanf(""), 0}, 1);
  EXPECT_FALSE(bad.finite());
}

// A shape is finite when no coordinate and not its radius is infinite or not a number; a box
// takes the bounds a polygon of its corners takes, bit for bit (a NaN or a negative zero among
// the corners included).
TEST(Geometry2DTest, FiniteShapesAndBoxBoundsAsForAnyPolygon) {
  const float inf = std::numeric_limits<float>::infinity();
  const float odd[] = {std::nanf(""), inf, -inf, std::numeric_limits<float>::max(), -0.0f, 1e-30f};
  const Vector2 square[4] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  auto sameBits = [](const Aabb2& a, const Aabb2& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (const float v : odd)
    for (int at = 0; at < 8; ++at) {
      SCOPED_TRACE(std::to_string(v) + " at " + std::to_string(at));
      Vector2 c[4] = {square[0], square[1], square[2], square[3]};
      (at % 2 ? c[at / 2].y : c[at / 2].x) = v;
      const Shape2D box = Shape2D::Box(c);
      const Shape2D polygon = Shape2D::Polygon(std::vector<Vector2>(c, c + 4));
      EXPECT_EQ(box.finite(), std::isfinite(v));
      EXPECT_EQ(polygon.finite(), std::isfinite(v));
      EXPECT_TRUE(sameBits(box.bounds(), polygon.bounds()));
      const std::vector<Vector2> six{c[0], c[1], {3, 0.5f}, c[2], c[3], {-1, 0.5f}};
      EXPECT_EQ(Shape2D::Polygon(six).finite(), std::isfinite(v));
      EXPECT_EQ(Shape2D::Circle(c[at / 2], 1).finite(), std::isfinite(v));
      EXPECT_EQ(Shape2D::Capsule({1, 1}, c[at / 2], 0.5f).finite(), std::isfinite(v));
    }
  EXPECT_FALSE(Shape2D::Circle({1, 1}, inf).finite());
  EXPECT_TRUE(Shape2D::Box(square).finite());
  EXPECT_TRUE(Shape2D().finite());
}

// Box against box takes the rectangle or separating-axis test; it must answer as the generic
// test does on the same polygons: boxes turned or not, apart, touching, a hair apart across an
// edge or a corner, inside one another, flat.
TEST(Geometry2DTest, BoxesAnswerAsTheGenericTestDoes) {
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1 << 24);
  };
  auto corners = [](Vector2 c, Vector2 h, float degrees, Vector2 (&out)[4]) {
    const float r = degrees * 3.14159265f / 180;
    const Vector2 u{std::cos(r), std::sin(r)}, v{-u.y, u.x};
    const Vector2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    for (int k = 0; k < 4; ++k) out[k] = c + u * local[k].x + v * local[k].y;
  };
  int overlapping = 0, apart = 0;
  for (int i = 0; i < 4000; ++i) {
    Vector2 a[4], b[4];
    const bool turned = i % 3 != 0;
    const Vector2 ha{0.1f + next(), 0.1f + next()};
    const Vector2 hb{i % 50 == 0 ? 0.0f : 0.1f + next(), 0.1f + next()};
    corners({0, 0}, ha, turned ? next() * 360 : 0, a);
    Vector2 at{(next() - 0.5f) * 6, (next() - 0.5f) * 6};
    if (i % 4 == 1) at = {ha.x + hb.x + (next() - 0.5f) * 4e-5f, at.y};  // edge to edge, give or take a hair
    if (i % 4 == 2) at = {ha.x + hb.x + 8e-6f, ha.y + hb.y + 8e-6f};      // corner to corner, just over the touch distance
    corners(at, hb, turned ? next() * 360 : 0, b);
    const std::vector<Vector2> pa(a, a + 4), pb(b, b + 4);
    const bool generic = Overlap(Shape2D::Polygon(pa), Shape2D::Polygon(pb));
    ASSERT_EQ(Overlap(Shape2D::Box(a), Shape2D::Box(b)), generic) << "case " << i;
    ASSERT_EQ(Overlap(Shape2D::Box(b), Shape2D::Box(a)), generic) << "case " << i;
    ASSERT_EQ(Overlap(Shape2D::Box(a), Shape2D::Polygon(pb)), generic) << "case " << i;
    (generic ? overlapping : apart)++;
  }
  EXPECT_GT(overlapping, 500);
  EXPECT_GT(apart, 500);
  Vector2 unit[4];
  corners({0, 0}, {1, 1}, 0, unit);
  EXPECT_TRUE(Shape2D::Box(unit).axisAligned);
  corners({0, 0}, {1, 1}, 30, unit);
  EXPECT_FALSE(Shape2D::Box(unit).axisAligned);
}

}  // namespace
}  // namespace engine::physics
