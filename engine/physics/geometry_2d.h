#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine::physics {

// Distances below this count as touching (world units).
inline constexpr float kTouchSlop = 1e-5f;

struct Aabb2 {
  Vector2 lo, hi;

  bool Contains(Vector2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
  bool Overlaps(const Aabb2& o) const { return lo.x <= o.hi.x && hi.x >= o.lo.x && lo.y <= o.hi.y && hi.y >= o.lo.y; }
  Aabb2 Grown(float by) const { return {{lo.x - by, lo.y - by}, {hi.x + by, hi.y + by}}; }
};

// A shape in world space: a core (one point, a segment or a closed polygon, convex or not)
// grown by a radius. A circle is a point with a radius, a capsule a segment with a radius, a box
// or polygon a polygon with none. Boundaries count as inside.
struct Shape2D {
  enum class Core { None, Point, Segment, Polygon };

  Core core = Core::None;
  std::vector<Vector2> points;
  float radius = 0;

  static Shape2D Circle(Vector2 center, float radius);
  static Shape2D Capsule(Vector2 a, Vector2 b, float radius);
  // Fewer than three points make an empty shape.
  static Shape2D Polygon(std::vector<Vector2> points);

  bool empty() const { return core == Core::None; }
  // False when a coordinate or the radius is not finite (such a shape is left out of queries).
  bool finite() const;
  Aabb2 bounds() const;
};

bool ContainsPoint(const Shape2D& shape, Vector2 p);
bool Overlap(const Shape2D& a, const Shape2D& b);
// Gap between the two shapes' outlines; 0 when they touch or overlap.
float Distance(const Shape2D& a, const Shape2D& b);

// Squared distance from a point to a segment.
float PointSegmentDistanceSq(Vector2 p, Vector2 a, Vector2 b);
// Even-odd test of a closed polygon, boundary included.
bool PointInPolygon(Vector2 p, const std::vector<Vector2>& polygon);

}  // namespace engine::physics
