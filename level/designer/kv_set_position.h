#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

// Moves its object to another object's world position; the other is found by name once (or its
// copy, named with "(Clone)") and kept.
class KvSetPosition : public engine::Component {
  ENGINE_TYPE(KvSetPosition, engine::Component)

 public:
  std::string copyPositionFrom;
  engine::Ref<engine::SceneObject> objToFollow;

  void SetNewPosition();
  void CopyPositionFrom(const std::string& obj);

 private:
  // The active object of that name, else its copy; none when neither exists.
  static engine::SceneObject* Lookup(const std::string& name);
  void Follow();
};
