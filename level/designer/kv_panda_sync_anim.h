#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

// When enabled, restarts its animator's current state at the point the tagged reference object's
// animator has reached, so that the two move in step.
class KvPandaSyncAnim : public engine::Component {
  ENGINE_TYPE(KvPandaSyncAnim, engine::Component)

 public:
  std::string referenceObjectTag;
  engine::Ref<engine::SceneObject> referenceObj;

  void OnEnable() override;
};
