#pragma once

#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace engine {
class Sprite;
}

// One reaction of a collision detector to a contact: after `delayTime` seconds of game time the
// reaction ids are announced (Normal) and `collisionEvent` fires.
struct CollisionEvent {
  ENGINE_RECORD(CollisionEvent)

  // Names of the other objects that set it off; empty: any object.
  std::vector<std::string> specificObjects;
  // Authored, not used.
  bool changeSprite = false;
  engine::Ref<engine::SceneObject> objectToChange;
  engine::Ref<engine::Sprite> newSprite;
  float delayTime = 0;
  engine::EventList<> collisionEvent;
  std::vector<std::string> reactionId;

  // No names, or a non-empty one equal to `other`.
  bool Accepts(const std::string& other) const;
  // A non-empty name equal to `other`.
  bool Names(const std::string& other) const;
};
