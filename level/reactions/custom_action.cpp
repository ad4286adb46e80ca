/*
 * Registers the record with its single field, the target object.
 */
#include "level/reactions/custom_action.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Interfaces::InteractableEvents::_Events::ActionsToPerform::CustomAction) {
  t.Field("targetObject", &CustomAction::targetObject);
}
