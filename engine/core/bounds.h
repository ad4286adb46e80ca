#pragma once

#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace engine {

// An axis-aligned box: centre and half-size (extents). Faces count as inside.
struct Bounds {
  ENGINE_RECORD(Bounds)
  Vector3 center;
  Vector3 extents;

  Bounds() = default;
  Bounds(Vector3 c, Vector3 e) : center(c), extents(e) {}

  Vector3 size() const { return extents * 2; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool Contains(Vector3 p) const;
  // The nearest point of the box to p.
  Vector3 ClosestPoint(Vector3 p) const;
  // Grows the box to hold p.
  void Encapsulate(Vector3 p);
  void SetMinMax(Vector3 lo, Vector3 hi) { *this = FromMinMax(lo, hi); }
  bool Intersects(const Bounds& o) const {
    const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
  static Bounds FromMinMax(Vector3 min, Vector3 max);
  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
