/*
 * Gives the drop spot an empty tap handler and registers its conflict flag.
 */
#include "level/drop_spot_object.h"

#include "engine/core/registration.h"

void DropSpotObject::InteractableClicked() {}

ENGINE_REGISTER_TYPE(DropSpotObject) {
  t.Field("dropspotAndClickableConflict", &DropSpotObject::dropspotAndClickableConflict);
}
