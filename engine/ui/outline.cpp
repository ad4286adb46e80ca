/*
 * Registers the outline's three settings by name: its colour, its distance and its alpha switch.
 */
#include "engine/ui/outline.h"

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(Outline) {
  t.Field("effectColor", &Outline::effectColor);
  t.Field("effectDistance", &Outline::effectDistance);
  t.Field("useGraphicAlpha", &Outline::useGraphicAlpha);
}

}  // namespace engine
