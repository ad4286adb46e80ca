#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/physics/collision_2d.h"
#include "level/collisions/collision_event.h"

namespace engine {
class Collider2D;
}

// Turns the 2D collision and trigger contacts of its object into timed designer lists and
// reaction announcements, optionally locked to the first object that touches it; puzzles read
// `activeCorrectCollision` to know that an accepted contact is going on.
class KvCollisionDetection : public engine::Component {
  ENGINE_TYPE(KvCollisionDetection, engine::Component)

 public:
  // Lock to the first object that enters.
  bool specificInteractions = false;
  // The name of the object locked to; empty when none.
  std::string currentlyInteractingWith;
  // Run a remembered exit event when the component is disabled.
  bool invokeInstantIfObjectDissabled = false;
  std::vector<CollisionEvent> collisionEnterEvents;
  std::vector<CollisionEvent> collisionStayEvents;
  std::vector<CollisionEvent> collisionExitEvents;
  // The exit event remembered while the object was being switched off, and its contact.
  std::optional<CollisionEvent> cev;
  std::optional<engine::Collision2D> collision;
  engine::Ref<engine::Collider2D> collider;
  bool exitEventInvoked = true;
  bool activeCorrectCollision = false;

  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void OnCollisionStay2D(const engine::Collision2D& c) override;
  void OnCollisionExit2D(const engine::Collision2D& c) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  void OnDisable() override;

 private:
  void Enter(const std::string& other);
  void Stay(const std::string& other);
  // `c` for a collision exit, `other` for a trigger exit.
  void Exit(const std::string& otherName, const engine::Collision2D* c, engine::Collider2D* other);
  // The event for a contact with `other`, after its delay.
  void Run(const CollisionEvent& e, const std::string& other, bool exit);
  engine::Routine RunAfterDelay(CollisionEvent e, bool exit);
  // The event's list alone, at once.
  static void RunInstant(const CollisionEvent& e, const std::string& other);
};
