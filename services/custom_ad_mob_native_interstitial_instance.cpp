/*
 * Registers the native interstitial instance, which adds no members of its own.
 */
#include "services/custom_ad_mob_native_interstitial_instance.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(CustomAdMobNativeInterstitialInstance) {}
