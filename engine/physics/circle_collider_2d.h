#pragma once

#include "engine/physics/collider_2d.h"

namespace engine {

// A circle of `radius` around the offset; scaled by the larger of its object's x and y scale.
class CircleCollider2D : public Collider2D {
  ENGINE_TYPE(CircleCollider2D, Collider2D)

 public:
  using LinesReadWhenFreedBy = CircleCollider2D;  // its members need no destruction
  float radius() const { return radius_; }
  // Negative radii are taken as 0.
  void SetRadius(float radius);

 protected:
  void BuildWorldShape(const Affine3& toWorld, physics::Shape2D& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
