#pragma once

#include <vector>

#include "engine/physics/collider_2d.h"

namespace engine {

// A closed polygon (convex or not, edges must not cross) through `points`, in the object's local
// space around the offset. Fewer than three points make a collider that is never hit.
class PolygonCollider2D : public Collider2D {
  ENGINE_TYPE(PolygonCollider2D, Collider2D)

 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(const std::vector<Vector2>& points);

 protected:
  void BuildWorldShape(const Affine3& toWorld, physics::Shape2D& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
