/*
 * Stores the box size as magnitudes, reports each change through ShapeChanged, and builds the
 * world shape from four transformed corners.
 */
#include "engine/physics/box_collider_2d.h"

#include <cmath>

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(BoxCollider2D) { t.Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize); }

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = {std::fabs(size.x), std::fabs(size.y)};
  ShapeChanged();
}

void BoxCollider2D::BuildWorldShape(const Affine3& m, physics::Shape2D& out) const {
  const float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
  // Counter-clockwise in local space; size {2, 4} starts at (-1, -2) before the offset.
  const Vector2 corners[4] = {ToWorld(m, {-hx, -hy}), ToWorld(m, {hx, -hy}), ToWorld(m, {hx, hy}), ToWorld(m, {-hx, hy})};
  out.SetBox(corners);
}

}  // namespace engine
