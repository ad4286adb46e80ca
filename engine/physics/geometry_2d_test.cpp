#include "engine/physics/geometry_2d.h"

#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace engine::physics
