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

physics::Shape2D PolygonCollider2D::BuildWorldShape() const {
  std::vector<Vector2> world;
  world.reserve(points_.size());
  for (const Vector2& p : points_) world.push_back(ToWorld(p));
  return physics::Shape2D::Polygon(std::move(world));
}

}  // namespace engine
