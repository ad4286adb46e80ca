/*
 * Registers the native banner instance, which adds no members of its own.
 */
#include "services/custom_ad_mob_native_banner_instance.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(CustomAdMobNativeBannerInstance) {}
