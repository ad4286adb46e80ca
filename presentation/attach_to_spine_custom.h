#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/skeleton.h"

namespace engine {
class SkeletonAnimation;
}

// Beside a skeletal animation: records the attachment a slot holds at start, and, while a bone
// is named, turns `target` about z to that attachment's rotation every frame.
class AttachToSpineCustom : public engine::Component {
  ENGINE_TYPE(AttachToSpineCustom, engine::Component)

 public:
  // The skeletons have no bones of their own: a bone is held while this names one; empty by
  // default, so the turn is off unless content asks for it.
  std::string bone;
  engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
  std::string slotName;
  engine::Ref<engine::SceneObject> target;
  std::optional<engine::SkeletonAttachment> original;

  void Start() override;
  void Update() override;
};
