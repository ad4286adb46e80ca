/*
 * Registers the body type with its named values, and notifies the physics world when a body is
 * enabled or disabled.
 */
#include "engine/physics/rigidbody_2d.h"

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/physics/physics_world.h"

namespace engine {

ENGINE_REGISTER_ENUM(RigidbodyType2D, {"Dynamic", RigidbodyType2D::Dynamic}, {"Kinematic", RigidbodyType2D::Kinematic},
                     {"Static", RigidbodyType2D::Static})

ENGINE_REGISTER_TYPE(Rigidbody2D) { t.Field("bodyType", &Rigidbody2D::bodyType); }

namespace {
void Regroup(Rigidbody2D& body) {
  // Does nothing when the engine has no PhysicsWorld.
  if (auto* world = body.gameObject().scene().engine().FindSystem<PhysicsWorld>()) world->BodiesChanged();
}
}  // namespace

// Enabling and disabling send the same notice, which names no body.
void Rigidbody2D::OnEnable() { Regroup(*this); }
void Rigidbody2D::OnDisable() { Regroup(*this); }

}  // namespace engine
