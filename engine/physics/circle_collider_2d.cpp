/*
 * Keeps a circle's radius and builds its world shape, which stays round under uneven scale.
 */
#include "engine/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

namespace engine {

ENGINE_REGISTER_TYPE(CircleCollider2D) {
  t.Property("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = std::max(0.0f, radius);
  ShapeChanged();
}

void CircleCollider2D::BuildWorldShape(const Affine3& m, physics::Shape2D& out) const {
  const Vector3 s = transform().lossyScale();
  // Magnitudes are compared, so a mirrored object works: radius 0.5 at scale (2, -3) becomes 1.5.
  out.SetCircle(ToWorld(m, {}), radius_ * std::max(std::fabs(s.x), std::fabs(s.y)));
}

}  // namespace engine
