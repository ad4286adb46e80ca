#include "engine/physics/box_collider_2d.h"

#include <cmath>

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(BoxCollider2D) { t.Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize); }

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = {std::fabs(size.x), std::fabs(size.y)};
  ShapeChanged();
}

physics::Shape2D BoxCollider2D::BuildWorldShape() const {
  const float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
  return physics::Shape2D::Polygon({ToWorld({-hx, -hy}), ToWorld({hx, -hy}), ToWorld({hx, hy}), ToWorld({-hx, hy})});
}

}  // namespace engine
