#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

class Collider2D;
class PhysicsWorld;
class SceneObject;
class Transform;

// The result of a query: the collider hit, its object and the world point; empty when nothing
// was hit.
struct RaycastHit2D {
  ENGINE_RECORD(RaycastHit2D)

  Ref<Collider2D> collider;
  Ref<SceneObject> gameObject;
  Vector2 point{};

  explicit operator bool() const { return bool(collider); }
  // The hit object's transform, or null.
  Transform* transform() const;
};

// Queries on the current engine's 2D colliders. A zero-length ray cast at a point is the point
// query: among the enabled colliders of active objects whose shape holds the point and whose
// layer is in the mask, the one nearest the camera (smallest world z; the camera looks along
// +z) wins; between equal z the later in scene order (the larger component order) wins.
// Triggers are hit like solid colliders.
class Physics2D {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kAllLayers = -1;
  // Every layer but "Ignore Raycast".
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

  static RaycastHit2D OverlapPoint(Vector2 point, int layerMask = kDefaultRaycastLayers);
  // Every collider holding the point, the winner of the rule above first.
  static std::vector<RaycastHit2D> OverlapPointAll(Vector2 point, int layerMask = kDefaultRaycastLayers);

  static PhysicsWorld& world();
};

}  // namespace engine
