/*
 * Registers the component's three event lists under their names; there is no other logic here.
 */
#include "level/zones/skip_adding_zoom_zone_material.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(SkipAddingZoomZoneMaterial) {
  t.Field("onOpen", &SkipAddingZoomZoneMaterial::onOpen);
  t.Field("onClose", &SkipAddingZoomZoneMaterial::onClose);
  t.Field("changeAlpha", &SkipAddingZoomZoneMaterial::changeAlpha);
}
