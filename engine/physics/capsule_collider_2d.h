#pragma once

#include "engine/physics/collider_2d.h"

namespace engine {

enum class CapsuleDirection2D { Vertical, Horizontal };

// A capsule filling the box `size` around the offset: along `direction` two half circles joined
// by straight sides. Vertical: radius size.x / 2 and length size.y (a size.y below size.x makes
// a circle); Horizontal the same with the axes swapped. The radius scales with the object's
// scale across the capsule, the length with the scale along it.
class CapsuleCollider2D : public Collider2D {
  ENGINE_TYPE(CapsuleCollider2D, Collider2D)

 public:
  using LinesReadWhenFreedBy = CapsuleCollider2D;  // its members need no destruction
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D direction);

 protected:
  void BuildWorldShape(const Affine3& toWorld, physics::Shape2D& out) const override;

 private:
  Vector2 size_{0.5f, 1};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
