#include "engine/physics/geometry_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics {

namespace {

double Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

double PointSegmentDistSqD(Vector2 p, Vector2 a, Vector2 b) {
  const double abx = double(b.x) - a.x, aby = double(b.y) - a.y;
  const double apx = double(p.x) - a.x, apy = double(p.y) - a.y;
  const double len = abx * abx + aby * aby;
  double t = len > 0 ? (apx * abx + apy * aby) / len : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double dx = apx - t * abx, dy = apy - t * aby;
  return dx * dx + dy * dy;
}

// Squared distance between two segments; 0 when they cross or touch.
double SegmentSegmentDistSq(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1) {
  const double o1 = Cross(a0, a1, b0), o2 = Cross(a0, a1, b1);
  const double o3 = Cross(b0, b1, a0), o4 = Cross(b0, b1, a1);
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return 0;
  // Collinear overlaps and end-on touches show up as a zero end-point distance.
  return std::min(std::min(PointSegmentDistSqD(a0, b0, b1), PointSegmentDistSqD(a1, b0, b1)),
                  std::min(PointSegmentDistSqD(b0, a0, a1), PointSegmentDistSqD(b1, a0, a1)));
}

// Calls f(p, q) for each edge of the core (a point is one degenerate edge).
template <class F>
void ForEachEdge(const Shape2D& s, F&& f) {
  const auto& p = s.points;
  switch (s.core) {
    case Shape2D::Core::None: break;
    case Shape2D::Core::Point: f(p[0], p[0]); break;
    case Shape2D::Core::Segment: f(p[0], p[1]); break;
    case Shape2D::Core::Polygon:
      for (size_t i = 0; i < p.size(); ++i) f(p[i], p[(i + 1) % p.size()]);
      break;
  }
}

// Squared distance between the cores; 0 when one polygon holds the other core.
double CoreDistanceSq(const Shape2D& a, const Shape2D& b) {
  if (a.core == Shape2D::Core::Polygon && PointInPolygon(b.points[0], a.points)) return 0;
  if (b.core == Shape2D::Core::Polygon && PointInPolygon(a.points[0], b.points)) return 0;
  double best = std::numeric_limits<double>::infinity();
  ForEachEdge(a, [&](Vector2 a0, Vector2 a1) {
    if (best == 0) return;
    ForEachEdge(b, [&](Vector2 b0, Vector2 b1) {
      if (best == 0) return;
      best = std::min(best, SegmentSegmentDistSq(a0, a1, b0, b1));
    });
  });
  return best;
}

}  // namespace

Shape2D Shape2D::Circle(Vector2 center, float radius) {
  Shape2D s;
  s.core = Core::Point;
  s.points = {center};
  s.radius = std::max(0.0f, radius);
  return s;
}

Shape2D Shape2D::Capsule(Vector2 a, Vector2 b, float radius) {
  Shape2D s;
  s.core = a == b ? Core::Point : Core::Segment;
  s.points = a == b ? std::vector<Vector2>{a} : std::vector<Vector2>{a, b};
  s.radius = std::max(0.0f, radius);
  return s;
}

Shape2D Shape2D::Polygon(std::vector<Vector2> points) {
  Shape2D s;
  if (points.size() < 3) return s;
  s.core = Core::Polygon;
  s.points = std::move(points);
  return s;
}

bool Shape2D::finite() const {
  if (!std::isfinite(radius)) return false;
  for (const Vector2& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

Aabb2 Shape2D::bounds() const {
  if (points.empty()) return {};
  Aabb2 b{points[0], points[0]};
  for (const Vector2& p : points) {
    b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
    b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
  }
  return b.Grown(radius);
}

float PointSegmentDistanceSq(Vector2 p, Vector2 a, Vector2 b) { return float(PointSegmentDistSqD(p, a, b)); }

bool PointInPolygon(Vector2 p, const std::vector<Vector2>& poly) {
  const size_t n = poly.size();
  if (n < 3) return false;
  const double slopSq = double(kTouchSlop) * kTouchSlop;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2 a = poly[j], b = poly[i];
    if (PointSegmentDistSqD(p, a, b) <= slopSq) return true;
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (double(p.y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
      if (double(p.x) < x) inside = !inside;
    }
  }
  return inside;
}

bool ContainsPoint(const Shape2D& s, Vector2 p) {
  switch (s.core) {
    case Shape2D::Core::None: return false;
    case Shape2D::Core::Polygon: return PointInPolygon(p, s.points);
    default: {
      double best = std::numeric_limits<double>::infinity();
      ForEachEdge(s, [&](Vector2 a, Vector2 b) { best = std::min(best, PointSegmentDistSqD(p, a, b)); });
      const double r = double(s.radius) + kTouchSlop;
      return best <= r * r;
    }
  }
}

float Distance(const Shape2D& a, const Shape2D& b) {
  if (a.empty() || b.empty()) return std::numeric_limits<float>::infinity();
  const double gap = std::sqrt(CoreDistanceSq(a, b)) - a.radius - b.radius;
  return gap > 0 ? float(gap) : 0.0f;
}

bool Overlap(const Shape2D& a, const Shape2D& b) {
  if (a.empty() || b.empty()) return false;
  if (!a.bounds().Grown(kTouchSlop).Overlaps(b.bounds())) return false;
  const double reach = double(a.radius) + b.radius + kTouchSlop;
  return CoreDistanceSq(a, b) <= reach * reach;
}

}  // namespace engine::physics
