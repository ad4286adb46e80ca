/*
 * Works on boxes stored as centre and half-size: the queries derive the low and high corners
 * afresh, and growing a box widens those corners and converts back through FromMinMax.
 */
#include "engine/core/bounds.h"

#include <algorithm>

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(Bounds) {
  t.Field("center", &Bounds::center);
  t.Field("extents", &Bounds::extents);
}

bool Bounds::Contains(Vector3 p) const {
  const Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
  const Vector3 lo = min(), hi = max();
  // std::clamp needs lo <= hi on each axis, so the extents must not be negative; a point inside
  // comes back unchanged.
  return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

void Bounds::Encapsulate(Vector3 p) {
  const Vector3 lo = min(), hi = max();
  *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                     {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
}

// On one axis, lo 2 and hi 6 give centre 4 and extent 2.
Bounds Bounds::FromMinMax(Vector3 lo, Vector3 hi) { return Bounds((lo + hi) * 0.5f, (hi - lo) * 0.5f); }

}  // namespace engine
