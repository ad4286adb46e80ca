#pragma once

#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace engine {

// An axis-aligned box: centre and half-size (extents).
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
  static Bounds FromMinMax(Vector3 min, Vector3 max);
  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
