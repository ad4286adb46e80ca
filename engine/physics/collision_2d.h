#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

// What a collision report tells one side about the other. The contact point is approximate:
// the centre of the overlap of the two shapes' bounding boxes.
struct Collision2D {
  ENGINE_RECORD(Collision2D)

  Ref<Collider2D> collider;       // the other collider
  Ref<SceneObject> gameObject;    // its object
  std::string name;               // its object's name when reported
  Ref<Rigidbody2D> rigidbody;     // its body, if any
  Ref<Collider2D> ownCollider;    // the collider of the side receiving the report
  std::vector<Vector2> contactPoints;
};

}  // namespace engine
