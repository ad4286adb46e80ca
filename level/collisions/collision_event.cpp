/*
 * Decides by name whether a contact sets off a reaction, and registers the reaction's fields under
 * their names.
 */
#include "level/collisions/collision_event.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "engine/render/sprite.h"

bool CollisionEvent::Names(const std::string& other) const {
  // Empty entries are skipped, so {"", "B"} matches B but not an object whose name is empty.
  return std::any_of(specificObjects.begin(), specificObjects.end(),
                     [&other](const std::string& n) { return !n.empty() && n == other; });
}

// Only a list without entries accepts everything; {""} has one entry, which matches nothing, and
// so accepts no object.
bool CollisionEvent::Accepts(const std::string& other) const { return specificObjects.empty() || Names(other); }

ENGINE_REGISTER_TYPE(CollisionEvent) {
  t.Field("specificObjects", &CollisionEvent::specificObjects);
  t.Field("changeSprite", &CollisionEvent::changeSprite);
  t.Field("objectToChange", &CollisionEvent::objectToChange);
  t.Field("newSprite", &CollisionEvent::newSprite);
  t.Field("delayTime", &CollisionEvent::delayTime);
  t.Field("collisionEvent", &CollisionEvent::collisionEvent);
  t.Field("reactionId", &CollisionEvent::reactionId);
}
