/*
 * Registers the fields of a collision report by name; the two physics headers supply the full
 * types that the report's own header only forward declares.
 */
#include "engine/physics/collision_2d.h"

#include "engine/core/registration.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {

ENGINE_REGISTER_TYPE(Collision2D) {
  t.Field("collider", &Collision2D::collider);
  t.Field("gameObject", &Collision2D::gameObject);
  t.Field("name", &Collision2D::name);
  t.Field("rigidbody", &Collision2D::rigidbody);
  t.Field("ownCollider", &Collision2D::ownCollider);
  t.Field("contactPoints", &Collision2D::contactPoints);
}

}  // namespace engine
