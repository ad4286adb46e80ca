/*
 * Registers the two virtual calls; an override runs through the same entry.
 */
#include "level/input/controller.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Controller) {
  t.Method("PanMove", &Controller::PanMove);
  t.Method("ForceRelease", &Controller::ForceRelease);
}
