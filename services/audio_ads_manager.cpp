#include "services/audio_ads_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "shell/dialog_ids.h"
#include "shell/ui_manager.h"

void AudioAdsManager::Awake() {
  if (instance && instance != this) {
    engine::Destroy(&gameObject());  // at the end of the frame: it is still being created
    return;
  }
  instance = this;
}

void AudioAdsManager::OnDestroy() {
  if (instance == this) instance.reset();
}

void AudioAdsManager::ClickedObject(engine::RaycastHit2D releasedObject) {
  const engine::SceneObject* hit = releasedObject.gameObject.get();
  if (!hit) return;
  if (std::none_of(placements.begin(), placements.end(), [hit](const auto& p) { return p.get() == hit; })) return;
  if (showDialogFirstTime && !shownDialog_) {
    shownDialog_ = true;
    if (UIManager* dialogs = UIManager::instance.get()) dialogs->showDialog.Invoke(DialogIDs::AudioAdRewardedDialog);
    return;
  }
  audioAdsClickedOnLevel = true;
}

void AudioAdsManager::RegisterPlacement(engine::SceneObject* placement) {
  if (!placement) return;
  if (std::none_of(placements.begin(), placements.end(), [placement](const auto& p) { return p == placement; }))
    placements.emplace_back(placement);
}

ENGINE_REGISTER_TYPE(AudioAdsManager) {
  t.Field("audioAdsClickedOnLevel", &AudioAdsManager::audioAdsClickedOnLevel);
  t.Field("placements", &AudioAdsManager::placements);
  t.Field("showDialogFirstTime", &AudioAdsManager::showDialogFirstTime);
  t.Method("RegisterPlacement", &AudioAdsManager::RegisterPlacement);
}
