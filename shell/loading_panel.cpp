/*
 * Runs the loading screen from showing to closing. ShowLoading blocks input and raises
 * Constants::loadingActive; the panel closes through FinishLoading or through the continue button,
 * and both paths end in HideLoading, which undoes this and on the first close picks the next
 * screen. Ads start from ShowLoading, guarded by adsInit. The other managers are looked up at each
 * use and skipped when absent.
 */
#include "shell/loading_panel.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "engine/render/animator.h"
#include "level/input/input_manager.h"
#include "services/ads_manager.h"
#include "services/user_earnings_controller.h"
#include "shell/constants.h"
#include "shell/level_order.h"
#include "shell/ui_manager.h"

using engine::Debug;

namespace {

const char* const kAdsInitLine = "ADS_INT ON START MOBILE ADS INITIALIZE ALL";

void ShowDialog(DialogIDs id) {
  if (UIManager* ui = UIManager::instance.get()) ui->showDialog.Invoke(id);
}

void StartFrontierLevel() {
  if (LevelOrder* order = LevelOrder::instance.get()) order->ActiveLevelStarted();
}

}  // namespace

void LoadingPanel::Awake() { instance = this; }

void LoadingPanel::OnDestroy() {
  // A newer panel may have taken over instance in its Awake; its reference must survive the end of
  // this one.
  if (instance == this) instance.reset();
}

void LoadingPanel::SetShowLoading(bool show) {
  auto* animator = GetComponent<engine::Animator>();
  if (!animator) return;
  if (!show || !animator->GetBool("ShowLoading")) animator->SetBool("ShowLoading", show);
}

void LoadingPanel::ShowLoading() {
  if (InputManager* input = InputManager::instance.get()) input->DisableInputs();
  ActivateSpinnerAndText(true);
  if (continueButton) continueButton->SetActive(false);
  SetShowLoading(true);
  Constants::loadingActive = true;

  const UserEarningsController* earnings = UserEarningsController::instance.get();
  // The panel is already up at this point, so leaving here only skips the ads: with no earnings
  // controller, or a session count of 1 or less.
  if (!earnings || earnings->GetSessionsCount() <= 1) return;
  if (!AdsManager::instance)
    StartRoutine(WaitForAdsManager());
  else
    InitializeAds();
}

void LoadingPanel::InitializeAds() {
  // Several ShowLoading calls made before the ads manager exists each start a waiting routine; the
  // flag lets only the first one through.
  if (adsInit) return;
  adsInit = true;
  Debug::Log(kAdsInitLine);
  if (AdsManager* ads = AdsManager::instance.get()) ads->InitializeAll();
}

// Looks for the manager at the end of the frame, then every 0.1 seconds with no time limit.
engine::Routine LoadingPanel::WaitForAdsManager() {
  co_await engine::WaitForEndOfFrame();
  while (!AdsManager::instance) co_await engine::WaitForSeconds(0.1);
  InitializeAds();
}

void LoadingPanel::FinishLoading() {
  // Both branches below only log. isFirstLoad must stay untouched here, since HideLoading still
  // needs it to choose the screen.
  loadingCanShow = false;
  if (isFirstLoad) {
    Debug::Log("ADS_INT ON START LoadingPanel: isFirstLoad TRUE");
    Debug::Log("ADS_INT ON START LoadingPanel: IsStartInterstitialAvailable FALSE");
  } else {
    Debug::Log("ADS_INT ON START LoadingPanel: isFirstLoad false");
  }
  HideLoading();
}

void LoadingPanel::HideLoading() {
  if (continueButton) continueButton->SetActive(false);
  SetShowLoading(false);
  if (isFirstLoad) {
    // Cleared before the dialogs are invoked, so a listener that closes the panel again does not
    // choose a screen twice.
    isFirstLoad = false;
    // Either key marks an earlier launch. With neither stored, the entry key is written and the
    // level starts; the next run finds the key and opens the main menu, unless the level order has
    // loadFromScene set. Only the key's presence is tested here, not its value.
    if (engine::Preferences::HasKey(kFirstEntryKey) || engine::Preferences::HasKey(kFirstPlayKey)) {
      const LevelOrder* order = LevelOrder::instance.get();
      if (order && order->loadFromScene) {
        StartFrontierLevel();
        ShowDialog(DialogIDs::GamePlayMenu);
      } else {
        ShowDialog(DialogIDs::MainMenu);
      }
    } else {
      engine::Preferences::SetString(kFirstEntryKey, "aaaa");
      StartFrontierLevel();
      ShowDialog(DialogIDs::GamePlayMenu);
    }
  }
  if (InputManager* input = InputManager::instance.get()) input->EnableInputs();
  Constants::loadingActive = false;
}

void LoadingPanel::ActivateSpinnerAndText(bool activate) {
  if (!spinner) return;
  // Loops over a copy of the child list, so a change to the children during SetActive cannot
  // invalidate the iteration.
  for (engine::SceneObject* child : std::vector(spinner->transform().children())) child->SetActive(activate);
}

void LoadingPanel::ActivateContinueButton() {
  // Input comes back before the panel closes so that the button can be pressed;
  // Constants::loadingActive stays true until the click reaches HideLoading.
  if (InputManager* input = InputManager::instance.get()) input->EnableInputs();
  ActivateSpinnerAndText(false);
  if (continueButton) continueButton->SetActive(true);
}

void LoadingPanel::ClickedContinueBtn() { HideLoading(); }

ENGINE_REGISTER_TYPE(LoadingPanel) {
  t.Field("continueButton", &LoadingPanel::continueButton);
  t.Field("adsInit", &LoadingPanel::adsInit);
  t.Field("loadingCanShow", &LoadingPanel::loadingCanShow);
  t.Field("isFirstLoad", &LoadingPanel::isFirstLoad);
  t.Field("spinner", &LoadingPanel::spinner);
  t.Method("ShowLoading", &LoadingPanel::ShowLoading);
  t.Method("FinishLoading", &LoadingPanel::FinishLoading);
  t.Method("HideLoading", &LoadingPanel::HideLoading);
  t.Method("ActivateSpinnerAndText", &LoadingPanel::ActivateSpinnerAndText);
  t.Method("ActivateContinueButton", &LoadingPanel::ActivateContinueButton);
  t.Method("ClickedContinueBtn", &LoadingPanel::ClickedContinueBtn);
  t.Method("IsStartInterstitialAvailable", &LoadingPanel::IsStartInterstitialAvailable);
}
