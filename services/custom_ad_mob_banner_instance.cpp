/*
 * Drives a banner through the ad network and turns its event flags into main-thread work. Each
 * close, found by the per-frame poll, removes the close button and starts the next request, so the
 * banner keeps renewing itself.
 */
#include "services/custom_ad_mob_banner_instance.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "services/ad_network.h"
#include "services/banner_x_button_in_app_manager.h"

void CustomAdMobBannerInstance::Load(AdUnitId* unit) {
  CustomAdInstance::Load(unit);
  RequestBanner();
}

void CustomAdMobBannerInstance::Show() { Ads::AdNetwork::Get().Show(*this); }

void CustomAdMobBannerInstance::Hide() { Ads::AdNetwork::Get().Hide(*this); }

void CustomAdMobBannerInstance::RequestBanner() { Ads::AdNetwork::Get().Request(*this); }

void CustomAdMobBannerInstance::RemoveXButton() {
  engine::Debug::Log("Custom Ad Mob Banner Instance REMOVE X BUTTON");
  if (BannerXButtonInAppManager* button = BannerXButtonInAppManager::instance.get()) button->DeactivateBannerXButton();
}

// The last argument is false: an opened banner does not skip the next app-open ad.
void CustomAdMobBannerInstance::Update() {
  if (!PollShownAdFlags(onAdLoadedBool, onAdFailedToLoadBool, onAdOpenedBool, onAdClosedBool, false)) return;
  RemoveXButton();
  // Invoke takes the method by name, so this string must match the one registered below.
  Invoke("RequestBanner", 1);
}

ENGINE_REGISTER_TYPE(CustomAdMobBannerInstance) {
  t.Method("RequestBanner", &CustomAdMobBannerInstance::RequestBanner);
  t.Method("HandleOnAdLoaded", &CustomAdMobBannerInstance::HandleOnAdLoaded);
  t.Method("RemoveXButton", &CustomAdMobBannerInstance::RemoveXButton);
}
