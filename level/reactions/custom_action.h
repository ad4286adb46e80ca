#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace Interfaces::InteractableEvents::_Events::ActionsToPerform {

// An authored target of a custom-action reaction; nothing reads it.
struct CustomAction {
  ENGINE_RECORD(CustomAction)

  engine::Ref<engine::SceneObject> targetObject;
};

}  // namespace Interfaces::InteractableEvents::_Events::ActionsToPerform
