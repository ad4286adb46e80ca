#include "engine/physics/polygon_collider_2d.h"

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(PolygonCollider2D) {
  t.Property<const std::vector<Vector2>&>("points", &PolygonCollider2D::points, &PolygonCollider2D::SetPoints);
}

void PolygonCollider2D::SetPoints(const std::vector<Vector2>& points) {
  points_ = points;
  ShapeChanged();
}

void PolygonCollider2D::BuildWorldShape(const Affine3& m, physics::Shape2D& out) const {
  // Up to a few dozen points on the stack; more (rare) through a list of their own.
  constexpr size_t kOnStack = 32;
  Vector2 onStack[kOnStack];
  std::vector<Vector2> more;
  Vector2* world = onStack;
  if (points_.size() > kOnStack) {
    more.resize(points_.size());
    world = more.data();
  }
  for (size_t i = 0; i < points_.size(); ++i) world[i] = ToWorld(m, points_[i]);
  out.SetPolygon(world, points_.size());
}

}  // namespace engine
