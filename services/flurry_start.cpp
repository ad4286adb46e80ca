/*
 * Registers the key as a field so that authored content can set it.
 */
#include "services/flurry_start.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(FlurryStart) { t.Field("FLURRY_API_KEY", &FlurryStart::FLURRY_API_KEY); }
