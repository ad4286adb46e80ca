/*
 * Passes the static point queries to the current engine's PhysicsWorld and registers the hit
 * record's fields by name.
 */
#include "engine/physics/physics_2d.h"

#include "engine/core/registration.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"

namespace engine {

ENGINE_REGISTER_TYPE(RaycastHit2D) {
  t.Field("collider", &RaycastHit2D::collider);
  t.Field("gameObject", &RaycastHit2D::gameObject);
  t.Field("point", &RaycastHit2D::point);
}

Transform* RaycastHit2D::transform() const {
  // Null for an empty hit, so test before following it.
  SceneObject* o = gameObject.get();
  return o ? &o->transform() : nullptr;
}

// Looked up on each call, never kept, so queries follow whichever engine is current.
PhysicsWorld& Physics2D::world() { return Engine::get().GetSystem<PhysicsWorld>(); }

RaycastHit2D Physics2D::OverlapPoint(Vector2 point, int layerMask) { return world().OverlapPoint(point, layerMask); }

std::vector<RaycastHit2D> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  return world().OverlapPointAll(point, layerMask);
}

}  // namespace engine
