#include "services/audio_ads_manager.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "shell/dialog_ids.h"
#include "shell/ui_manager.h"

namespace {
constexpr const char* kDialogShownKey = "shown_audio_ads_dialog";
}

void AudioAdsManager::Awake() {
  if (!instance) instance = this;
}

void AudioAdsManager::OnDestroy() {
  if (instance == this) instance.reset();
}

void AudioAdsManager::ClickedObject(engine::RaycastHit2D releasedObject) {
  const engine::SceneObject* hit = releasedObject.gameObject.get();
  if (!hit) return;
  if (std::none_of(placements.begin(), placements.end(), [hit](const auto& p) { return p.get() == hit; })) return;
  if (showDialogFirstTime && !engine::Preferences::HasKey(kDialogShownKey)) {
    engine::Preferences::SetString(kDialogShownKey, "asa");
    if (UIManager* dialogs = UIManager::instance.get()) dialogs->showDialog.Invoke(DialogIDs::AudioAdRewardedDialog);
    return;
  }
  audioAdsClickedOnLevel = true;
}

void AudioAdsManager::ResetPlacements() {
  placements.clear();
  audioAdsClickedOnLevel = false;
}

void AudioAdsManager::LevelFinished() {}

ENGINE_REGISTER_TYPE(AudioAdsManager) {
  t.Method("ResetPlacements", &AudioAdsManager::ResetPlacements);
  t.Method("LevelFinished", &AudioAdsManager::LevelFinished);
  t.Field("audioAdsClickedOnLevel", &AudioAdsManager::audioAdsClickedOnLevel);
  t.Field("placements", &AudioAdsManager::placements);
  t.Field("showDialogFirstTime", &AudioAdsManager::showDialogFirstTime);
}
