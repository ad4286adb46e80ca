/*
 * Keeps the list of radios on the current level and turns a click on one into either the
 * explanation dialog or a mark on the level. Radios add themselves through RegisterPlacement, and
 * a refresh walks the list and lets each radio decide whether it shows. ResetPlacements empties
 * the list and the mark together, so radios must register again after it.
 */
#include "services/audio_ads_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "services/audio_ads_placement.h"
#include "services/shell_link.h"

void AudioAdsManager::Awake() {
  audioAdsInitialized = false;
  // A second manager destroys its whole object at once and returns, so instance keeps pointing at
  // the first one.
  if (instance && instance.get() != this) {
    engine::DestroyImmediate(&gameObject());
    return;
  }
  instance = this;
}

void AudioAdsManager::OnDestroy() {
  // A rejected second manager also ends here; the comparison keeps it from clearing the first
  // one's reference.
  if (instance == this) instance.reset();
}

void AudioAdsManager::RegisterPlacement(engine::SceneObject* placement) {
  if (!placement) return;
  // Entries are compared by object address, so a radio that registers twice is still listed once.
  if (std::none_of(placements.begin(), placements.end(), [placement](const auto& p) { return p.get() == placement; }))
    placements.emplace_back(placement);
}

void AudioAdsManager::ResetPlacements() {
  audioAdsClickedOnLevel = false;
  placements.clear();
}

void AudioAdsManager::RefreshPlacements() {
  // The loop runs over a copy: GetConfig switches objects on and off, and a radio that registers
  // in response would otherwise change the vector under the iteration.
  const std::vector<engine::Ref<engine::SceneObject>> now = placements;
  for (const auto& p : now)
    if (p)
      if (AudioAdsPlacement* radio = p->GetComponent<AudioAdsPlacement>()) radio->GetConfig();
}

void AudioAdsManager::ClickedObject(engine::RaycastHit2D releasedObject) {
  const engine::SceneObject* hit = releasedObject.gameObject.get();
  if (!hit) return;
  if (std::none_of(placements.begin(), placements.end(), [hit](const auto& p) { return p.get() == hit; })) return;
  // The key is stored before the dialog opens, and this tap does not mark the level; the next one
  // does. With showDialogFirstTime off, the key is neither read nor written.
  if (showDialogFirstTime && !engine::Preferences::HasKey(kDialogShownKey)) {
    engine::Preferences::SetString(kDialogShownKey, "asa");
    ShellLink::Get().ShowDialog(kAudioAdDialog);
    return;
  }
  audioAdsClickedOnLevel = true;
}

void AudioAdsManager::ActivatePlayInterface(bool /*adStarted*/) {
  for (const auto& o : UIPlayElements)
    if (o) o->SetActive(true);
  for (const auto& o : UIPauseElements)
    if (o) o->SetActive(false);
}

void AudioAdsManager::ActivatePauseInterface() {
  for (const auto& o : UIPlayElements)
    if (o) o->SetActive(false);
  for (const auto& o : UIPauseElements)
    if (o) o->SetActive(true);
}

void AudioAdsManager::MoreImportantAdShown() {
  if (audioAdPlaying && !audioAdPaused) _moreImportantAdShown = true;
}

void AudioAdsManager::MoreImportantAdClosed() {
  // A resume needs an ad that is paused, not playing and flagged as interrupted. The flag is
  // cleared below in either case, so one interruption leads to one resume at most.
  if (!audioAdPlaying && audioAdPaused && _moreImportantAdShown) Invoke("ResumeAd", 1);
  _moreImportantAdShown = false;
}

ENGINE_REGISTER_TYPE(AudioAdsManager) {
  t.Field("audioAdsSettings", &AudioAdsManager::audioAdsSettings);
  t.Field("audioAdsReward", &AudioAdsManager::audioAdsReward);
  t.Field("audioAdsClickedOnLevel", &AudioAdsManager::audioAdsClickedOnLevel);
  t.Field("AudioMob", &AudioAdsManager::AudioMob);
  t.Field("adInfoText", &AudioAdsManager::adInfoText);
  t.Field("AdPlayingNotice", &AudioAdsManager::AdPlayingNotice);
  t.Field("AdPlayingNoticeCounter", &AudioAdsManager::AdPlayingNoticeCounter);
  t.Field("FillBar", &AudioAdsManager::FillBar);
  t.Field("UIPlayElements", &AudioAdsManager::UIPlayElements);
  t.Field("UIPauseElements", &AudioAdsManager::UIPauseElements);
  t.Field("placements", &AudioAdsManager::placements);
  t.Field("showDialogFirstTime", &AudioAdsManager::showDialogFirstTime);
  t.Method("InitAll", &AudioAdsManager::InitAll);
  t.Method("ResumeAd", &AudioAdsManager::ResumeAd);
  t.Method("PauseAd", &AudioAdsManager::PauseAd);
  t.Method("ResetPlacements", &AudioAdsManager::ResetPlacements);
  t.Method("RefreshPlacements", &AudioAdsManager::RefreshPlacements);
  t.Method("CheckAudioAdsFromLoading", &AudioAdsManager::CheckAudioAdsFromLoading);
  t.Method("LevelFinished", &AudioAdsManager::LevelFinished);
  t.Method("AudioAdClicked", &AudioAdsManager::AudioAdClicked);
  t.Method("IsAudioAdPlaying", &AudioAdsManager::IsAudioAdPlaying);
  t.Method("ActivatePlayInterface", &AudioAdsManager::ActivatePlayInterface);
  t.Method("ActivatePauseInterface", &AudioAdsManager::ActivatePauseInterface);
}
