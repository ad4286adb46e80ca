#include "engine/physics/geometry_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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
  const Vector2* p = s.points.data();
  switch (s.core) {
    case Shape2D::Core::None: break;
    case Shape2D::Core::Point: f(p[0], p[0]); break;
    case Shape2D::Core::Segment: f(p[0], p[1]); break;
    case Shape2D::Core::Polygon: {
      const size_t n = s.points.size();
      for (size_t i = 0; i < n; ++i) f(p[i], p[i + 1 < n ? i + 1 : 0]);
      break;
    }
  }
}

// Squared distance between the cores; 0 when one polygon holds the other core.
double CoreDistanceSq(const Shape2D& a, const Shape2D& b) {
  if (a.core == Shape2D::Core::Polygon && PointInPolygon(b.points[0], a.points.data(), a.points.size())) return 0;
  if (b.core == Shape2D::Core::Polygon && PointInPolygon(a.points[0], b.points.data(), b.points.size())) return 0;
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


// Box against box, for a box's polygon (convex): separated when the projections onto an edge
// normal of either leave a gap. Gives the generic test's answer: no when a gap passes the touch
// distance (the shapes are at least that far apart), yes when no axis has a gap (they overlap);
// nullopt in the thin band between, where only the distance can tell. (Two boxes along the axes
// never come here: Overlap tells them by their rectangles.)
std::optional<bool> BoxesOverlap(const Shape2D& a, const Shape2D& b) {
  const double slop = kTouchSlop;
  double widest = -std::numeric_limits<double>::infinity();
  for (const Shape2D* s : {&a, &b}) {
    const Vector2* p = s->points.data();
    for (int e = 0; e < 4; ++e) {
      const Vector2 p0 = p[e], p1 = p[(e + 1) & 3];
      const double nx = double(p1.y) - p0.y, ny = double(p0.x) - p1.x;
      const double len = std::sqrt(nx * nx + ny * ny);
      if (len == 0) return std::nullopt;  // a flat box: the generic test
      double aLo = std::numeric_limits<double>::infinity(), aHi = -aLo, bLo = aLo, bHi = -aLo;
      for (int k = 0; k < 4; ++k) {
        const double da = (a.points[size_t(k)].x * nx + a.points[size_t(k)].y * ny) / len;
        const double db = (b.points[size_t(k)].x * nx + b.points[size_t(k)].y * ny) / len;
        aLo = std::min(aLo, da);
        aHi = std::max(aHi, da);
        bLo = std::min(bLo, db);
        bHi = std::max(bHi, db);
      }
      const double gap = std::max(bLo - aHi, aLo - bHi);
      if (gap > slop) return false;
      widest = std::max(widest, gap);
    }
  }
  if (widest <= 0) return true;
  return std::nullopt;
}

}  // namespace

void PointList::Assign(const Vector2* points, size_t n) {
  if (n > capacity_) {
    Vector2* more = new Vector2[n];
    delete[] heap_;
    heap_ = more;
    capacity_ = uint32_t(n);
  }
  Vector2* to = heap_ ? heap_ : inline_;
  for (size_t i = 0; i < n; ++i) to[i] = points[i];
  size_ = uint32_t(n);
}

void PointList::Take(PointList& o) noexcept {
  if (o.heap_) {
    heap_ = o.heap_;
    capacity_ = o.capacity_;
    o.heap_ = nullptr;
    o.capacity_ = kInline;
  } else {
    for (uint32_t i = 0; i < o.size_; ++i) inline_[i] = o.inline_[i];
  }
  size_ = o.size_;
  o.size_ = 0;
}

void Shape2D::Finish() {
  if (points.empty()) {
    bounds_ = {};
    return;
  }
  Aabb2 b{points[0], points[0]};
  for (const Vector2& p : points) {
    b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y)};
    b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y)};
  }
  bounds_ = b.Grown(radius);
}

void Shape2D::Clear() {
  core = Core::None;
  box = axisAligned = false;
  points.Assign(nullptr, 0);
  radius = 0;
  bounds_ = {};
}

void Shape2D::SetCircle(Vector2 center, float r) {
  core = Core::Point;
  box = axisAligned = false;
  points.Assign(&center, 1);
  radius = std::max(0.0f, r);
  Finish();
}

void Shape2D::SetCapsule(Vector2 a, Vector2 b, float r) {
  box = axisAligned = false;
  const Vector2 ends[2] = {a, b};
  core = a == b ? Core::Point : Core::Segment;
  points.Assign(ends, a == b ? 1 : 2);
  radius = std::max(0.0f, r);
  Finish();
}

void Shape2D::SetPolygon(const Vector2* p, size_t n) {
  if (n < 3) {
    Clear();
    return;
  }
  core = Core::Polygon;
  box = axisAligned = false;
  points.Assign(p, n);
  radius = 0;
  Finish();
}

void Shape2D::SetBox(const Vector2 (&c)[4]) {
  // SetPolygon and Finish, for four points.
  core = Core::Polygon;
  box = true;
  points.Assign(c, 4);
  radius = 0;
  Aabb2 b{c[0], c[0]};
  for (int k = 1; k < 4; ++k) {
    b.lo = {std::min(b.lo.x, c[k].x), std::min(b.lo.y, c[k].y)};
    b.hi = {std::max(b.hi.x, c[k].x), std::max(b.hi.y, c[k].y)};
  }
  bounds_ = b.Grown(radius);
  axisAligned = (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x) ||
                (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y);
}

Shape2D Shape2D::Circle(Vector2 center, float radius) {
  Shape2D s;
  s.SetCircle(center, radius);
  return s;
}

Shape2D Shape2D::Capsule(Vector2 a, Vector2 b, float radius) {
  Shape2D s;
  s.SetCapsule(a, b, radius);
  return s;
}

Shape2D Shape2D::Polygon(const std::vector<Vector2>& points) {
  Shape2D s;
  s.SetPolygon(points.data(), points.size());
  return s;
}

Shape2D Shape2D::Box(const Vector2 (&corners)[4]) {
  Shape2D s;
  s.SetBox(corners);
  return s;
}

bool Shape2D::finite() const {
  // v - v is 0 for a finite v and NaN otherwise, and a NaN stays in the sum.
  float sum = radius - radius;
  for (const Vector2& p : points) sum += (p.x - p.x) + (p.y - p.y);
  return sum == 0;
}

float PointSegmentDistanceSq(Vector2 p, Vector2 a, Vector2 b) { return float(PointSegmentDistSqD(p, a, b)); }

bool PointInPolygon(Vector2 p, const Vector2* poly, size_t n) {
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
    case Shape2D::Core::Polygon: return PointInPolygon(p, s.points.data(), s.points.size());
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

bool detail::OverlapCores(const Shape2D& a, const Shape2D& b) {
  if (a.box && b.box)
    if (const std::optional<bool> known = BoxesOverlap(a, b)) return *known;
  const double reach = double(a.radius) + b.radius + kTouchSlop;
  return CoreDistanceSq(a, b) <= reach * reach;
}

}  // namespace engine::physics
