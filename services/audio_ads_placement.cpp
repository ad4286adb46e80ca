/*
 * Decides whether one radio can be seen and tapped. Start hides it and, if it has a collider,
 * registers it with the manager, whose refresh later calls GetConfig to hide it, leave it or show
 * it. EnablePlacements switches the pictures, the decoration and the collider together, so a
 * hidden radio takes no taps.
 */
#include "services/audio_ads_placement.h"

#include "engine/core/registration.h"
#include "engine/physics/box_collider_2d.h"
#include "services/audio_ads_manager.h"

void AudioAdsPlacement::Start() {
  engine::BoxCollider2D* collider = GetComponent<engine::BoxCollider2D>();
  if (!collider) {
    // Without a collider the radio is hidden and never registered, so the manager's refresh does
    // not reach it.
    EnablePlacements(false);
    return;
  }
  // Must come before the call below, which reaches the collider through this reference.
  Placement = collider;
  EnablePlacements(false);
  RegisterToManager();
}

void AudioAdsPlacement::RegisterToManager() {
  if (AudioAdsManager* manager = AudioAdsManager::instance.get()) manager->RegisterPlacement(&gameObject());
}

void AudioAdsPlacement::EnablePlacements(bool enable) {
  for (const auto& o : ObjsOnForPlaying)
    if (o) o->SetActive(enable);
  for (const auto& o : RadioObjects)
    if (o) o->SetActive(enable);
  // Placement is empty on a radio without a collider; then only the objects are switched.
  if (engine::BoxCollider2D* collider = Placement.get()) collider->SetEnabled(enable);
}

void AudioAdsPlacement::GetConfig() {
  const AudioAdsManager* manager = AudioAdsManager::instance.get();
  const Ads::AudioAdsSettings* settings = manager ? manager->audioAdsSettings.get() : nullptr;
  if (!manager || !settings || !settings->EnabledAudioAds) {
    EnablePlacements(false);
    return;
  }
  const Ads::AudioAdsSettings::AudioAdsPlacementSettings* entry = settings->GetAudioAdsPlacementSettings(AudioAdsPlacementID);
  // An id with no entry in the settings hides the radio just as a switched-off entry does.
  if (!entry || !entry->PlacementEnabled) {
    EnablePlacements(false);
    return;
  }
  // Otherwise the radio stays as it is (hidden since it started) until the network is ready.
  if (!manager->audioAdsInitialized) return;
  EnablePlacements(true);
  if (manager->IsAudioAdPlaying()) PlaybackStarted();
}

void AudioAdsPlacement::PlaybackStarted() {
  for (const auto& o : ObjsOnForPlaying)
    if (o) o->SetActive(true);
}

void AudioAdsPlacement::PlaybackEnded() { PlaybackStarted(); }

// Waits one frame and ends; the co_await is what makes this function a coroutine.
engine::Routine AudioAdsPlacement::IdleAnim() { co_await engine::WaitForFrame(); }

ENGINE_REGISTER_TYPE(AudioAdsPlacement) {
  t.Field("RadioObjects", &AudioAdsPlacement::RadioObjects);
  t.Field("ObjsOnForPlaying", &AudioAdsPlacement::ObjsOnForPlaying);
  t.Field("AudioAdsPlacementID", &AudioAdsPlacement::AudioAdsPlacementID);
  t.Method("RegisterToManager", &AudioAdsPlacement::RegisterToManager);
  t.Method("EnablePlacements", &AudioAdsPlacement::EnablePlacements);
  t.Method("GetConfig", &AudioAdsPlacement::GetConfig);
  t.Method("Refresh", &AudioAdsPlacement::Refresh);
  t.Method("PlaybackStarted", &AudioAdsPlacement::PlaybackStarted);
  t.Method("PlaybackEnded", &AudioAdsPlacement::PlaybackEnded);
}
