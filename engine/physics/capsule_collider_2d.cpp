/*
 * Keeps a capsule's size and direction, reports changes through ShapeChanged, and builds the world
 * shape from two end centres and a radius.
 */
#include "engine/physics/capsule_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

namespace engine {

ENGINE_REGISTER_ENUM(CapsuleDirection2D, {"Vertical", CapsuleDirection2D::Vertical},
                     {"Horizontal", CapsuleDirection2D::Horizontal})

ENGINE_REGISTER_TYPE(CapsuleCollider2D) {
  t.Property("size", &CapsuleCollider2D::size, &CapsuleCollider2D::SetSize);
  t.Property("direction", &CapsuleCollider2D::direction, &CapsuleCollider2D::SetDirection);
}

void CapsuleCollider2D::SetSize(Vector2 size) {
  size_ = {std::fabs(size.x), std::fabs(size.y)};
  ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  direction_ = direction;
  ShapeChanged();
}

void CapsuleCollider2D::BuildWorldShape(const Affine3& m, physics::Shape2D& out) const {
  const bool vertical = direction_ == CapsuleDirection2D::Vertical;
  const float across = vertical ? size_.x : size_.y;
  const float along = vertical ? size_.y : size_.x;
  const float r = across * 0.5f;
  // Distance from the middle to each end centre. Vertical {1, 3} gives r 0.5 and half 1; {2, 1}
  // would give -0.5, so it is held at 0 and both centres meet in a circle.
  const float half = std::max(0.0f, along * 0.5f - r);
  const Vector2 axis = vertical ? Vector2{0, half} : Vector2{half, 0};
  const Vector3 s = transform().lossyScale();
  // The matrix scales the end centres but not the radius, which needs the scale applied here,
  // without its sign.
  const float scaleAcross = std::fabs(vertical ? s.x : s.y);
  out.SetCapsule(ToWorld(m, -axis), ToWorld(m, axis), r * scaleAcross);
}

}  // namespace engine
