#pragma once

#include "engine/core/component.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Groups the colliders of its object and of the descendants that have no body of their own:
// colliders of one body never touch each other, and their contacts are reported to the body's
// object as well. Nothing is simulated (no gravity, no velocities): objects move by their
// transforms, whatever the body type.
class Rigidbody2D : public Component {
  ENGINE_TYPE(Rigidbody2D, Component)

 public:
  // Marks the class for ComputeHooks (kKindRigidbody2D).
  static constexpr bool kRigidbody2D = true;

  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
