#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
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

// The points of a shape's core: up to four held in place (a box, a segment, a point), more on the
// heap. Refilling a list keeps its room, so a shape rebuilt in place allocates nothing.
class PointList {
 public:
  static constexpr uint32_t kInline = 4;

  PointList() = default;
  PointList(const PointList& o) { Assign(o.data(), o.size()); }
  PointList& operator=(const PointList& o) {
    if (this != &o) Assign(o.data(), o.size());
    return *this;
  }
  PointList(PointList&& o) noexcept { Take(o); }
  PointList& operator=(PointList&& o) noexcept {
    if (this != &o) {
      delete[] heap_;
      heap_ = nullptr;
      capacity_ = kInline;
      Take(o);
    }
    return *this;
  }
  ~PointList() { delete[] heap_; }

  void Assign(const Vector2* points, size_t n);
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Vector2* data() const { return heap_ ? heap_ : inline_; }
  const Vector2* begin() const { return data(); }
  const Vector2* end() const { return data() + size_; }
  const Vector2& operator[](size_t i) const { return data()[i]; }
  // Where the one member the destructor reads lies.
  static constexpr size_t HeapOffset();

 private:
  void Take(PointList& o) noexcept;

  Vector2* heap_ = nullptr;  // first: a holder may keep it on a line it reads anyway
  uint32_t size_ = 0, capacity_ = kInline;
  Vector2 inline_[kInline];
};

constexpr size_t PointList::HeapOffset() { return offsetof(PointList, heap_); }

// A shape in world space: a core (one point, a segment or a closed polygon, convex or not)
// grown by a radius. A circle is a point with a radius, a capsule a segment with a radius, a box
// or polygon a polygon with none. Boundaries count as inside. Shapes are made by the factories
// (or the Set* builders, which reuse the shape's room); the bounds are taken as they are made.
struct Shape2D {
  enum class Core : uint8_t { None, Point, Segment, Polygon };

  PointList points;  // first: the shape begins with the heap pointer its destructor reads
  float radius = 0;
  Core core = Core::None;
  // A box's polygon (a parallelogram, so convex), and whether its edges follow the axes: box
  // against box then takes the separating-axis or the plain rectangle test.
  bool box = false, axisAligned = false;

  static Shape2D Circle(Vector2 center, float radius);
  static Shape2D Capsule(Vector2 a, Vector2 b, float radius);
  // Fewer than three points make an empty shape.
  static Shape2D Polygon(const std::vector<Vector2>& points);
  // A box's four corners in order round it.
  static Shape2D Box(const Vector2 (&corners)[4]);

  void SetCircle(Vector2 center, float radius);
  void SetCapsule(Vector2 a, Vector2 b, float radius);
  void SetPolygon(const Vector2* points, size_t n);
  void SetBox(const Vector2 (&corners)[4]);
  void Clear();

  bool empty() const { return core == Core::None; }
  // False when a coordinate or the radius is not finite (such a shape is left out of queries).
  bool finite() const;
  // The box around the points, grown by the radius.
  const Aabb2& bounds() const { return bounds_; }

 private:
  void Finish();
  Aabb2 bounds_{};
};

bool ContainsPoint(const Shape2D& shape, Vector2 p);
namespace detail {
// Whether two rectangles along the axes lie within kTouchSlop of each other: their distance, exactly.
inline bool AlignedBoxesTouch(const Aabb2& p, const Aabb2& q) {
  const double slop = kTouchSlop;
  const double gx = std::max({double(p.lo.x) - q.hi.x, double(q.lo.x) - p.hi.x, 0.0});
  const double gy = std::max({double(p.lo.y) - q.hi.y, double(q.lo.y) - p.hi.y, 0.0});
  return gx * gx + gy * gy <= slop * slop;
}
// Overlap of two shapes whose bounds meet, other than two boxes along the axes.
bool OverlapCores(const Shape2D& a, const Shape2D& b);
}  // namespace detail

// Whether the shapes touch (within kTouchSlop). Two boxes along the axes, the usual pair of a
// room of sprites, are told here: at once when the rectangles overlap (their distance is 0).
inline bool Overlap(const Shape2D& a, const Shape2D& b) {
  if (a.empty() || b.empty()) return false;
  if (!a.bounds().Grown(kTouchSlop).Overlaps(b.bounds())) return false;
  if (a.box && b.box && a.axisAligned && b.axisAligned)
    return a.bounds().Overlaps(b.bounds()) || detail::AlignedBoxesTouch(a.bounds(), b.bounds());
  return detail::OverlapCores(a, b);
}
// Gap between the two shapes' outlines; 0 when they touch or overlap.
float Distance(const Shape2D& a, const Shape2D& b);

// Squared distance from a point to a segment.
float PointSegmentDistanceSq(Vector2 p, Vector2 a, Vector2 b);
// Even-odd test of a closed polygon, boundary included.
bool PointInPolygon(Vector2 p, const Vector2* polygon, size_t n);
inline bool PointInPolygon(Vector2 p, const std::vector<Vector2>& polygon) {
  return PointInPolygon(p, polygon.data(), polygon.size());
}

}  // namespace engine::physics
