/*
 * Pairs each animator parameter kind with its name for the registry, so a new enum value needs its
 * own entry here to have a name.
 */
#include "level/reactions/animation_to_perform.h"

#include "engine/core/registry.h"

namespace Interfaces::InteractableEvents::_Events::ActionsToPerform {

using ParameterType = AnimationToPerform::AnimParameterType;
ENGINE_REGISTER_ENUM(AnimationToPerform::AnimParameterType, {"Trigger", ParameterType::Trigger},
                     {"Bool", ParameterType::Bool}, {"Integer", ParameterType::Integer},
                     {"Float", ParameterType::Float})

}  // namespace Interfaces::InteractableEvents::_Events::ActionsToPerform
