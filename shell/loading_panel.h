#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

// The loading screen: blocks input while shown, starts the outside services once on later
// launches, and on the first close of a run opens the main menu, or on the very first launch
// starts the frontier level and opens the gameplay screen directly. Its animator's bool
// "ShowLoading" shows and hides it.
class LoadingPanel : public engine::Component {
  ENGINE_TYPE(LoadingPanel, engine::Component)

 public:
  static constexpr const char* kFirstEntryKey = "FirstEntryWentToGameplay";
  static constexpr const char* kFirstPlayKey = "firstPlay";

  static inline engine::Ref<LoadingPanel> instance;
  engine::Ref<engine::SceneObject> continueButton;
  // The outside services have been started from here.
  bool adsInit = false;
  bool loadingCanShow = true;
  // The first close of this run has not happened yet.
  bool isFirstLoad = true;
  // Its children (the spinner and the loading text) are switched together.
  engine::Ref<engine::SceneObject> spinner;

  void Awake() override;
  void OnDestroy() override;

  void ShowLoading();
  void FinishLoading();
  void HideLoading();
  void ActivateSpinnerAndText(bool activate);
  void ActivateContinueButton();
  void ClickedContinueBtn();
  bool IsStartInterstitialAvailable() const { return false; }

 private:
  void SetShowLoading(bool show);
  void InitializeAds();
  engine::Routine WaitForAdsManager();
};
