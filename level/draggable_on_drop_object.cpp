/*
 * Registers DraggableOnDropObject and its one own field with the engine.
 */
#include "level/draggable_on_drop_object.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Interfaces::Interactable::DraggableOnDropObject) {
  t.Field("disableOnDrop", &DraggableOnDropObject::disableOnDrop);
}
