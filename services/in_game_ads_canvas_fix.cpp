/*
 * Registers the component type with an empty body, as it has no fields or methods to list.
 */
#include "services/in_game_ads_canvas_fix.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(InGameAdsCanvasFix) {}
