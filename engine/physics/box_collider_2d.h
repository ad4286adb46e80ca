#pragma once

#include "engine/physics/collider_2d.h"

namespace engine {

// A rectangle of `size` centred on the offset, turned and scaled with its object.
class BoxCollider2D : public Collider2D {
  ENGINE_TYPE(BoxCollider2D, Collider2D)

 public:
  using LinesReadWhenFreedBy = BoxCollider2D;  // its members need no destruction
  // Its own (every member of the class and its bases has an initialiser): its factory makes it
  // without first zeroing the whole block, as value-initialisation would.
  BoxCollider2D() {}
  Vector2 size() const { return size_; }
  // Negative sizes are taken as their magnitude.
  void SetSize(Vector2 size);

 protected:
  void BuildWorldShape(const Affine3& toWorld, physics::Shape2D& out) const override;

 private:
  Vector2 size_{1, 1};
};

}  // namespace engine
