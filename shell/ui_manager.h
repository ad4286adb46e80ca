#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/screen.h"
#include "shell/button_action.h"
#include "shell/dialog_ids.h"

namespace engine {
class Animator;
class RectTransform;
}  // namespace engine

// The dialog hub: screens open and close by raising `showDialog` and `closeDialog` with their
// id; the hub records the last id raised on each, keeps the list of screens now shown, shows the
// gameplay blocker while a blocking screen is open, remembers where a shop was opened from, runs
// the intro, and keeps four full-width panels clear of screen notches.
class UIManager : public engine::Component {
  ENGINE_TYPE(UIManager, engine::Component)

 public:
  using DialogEvent = engine::EventList<DialogIDs>;
  using ToggleTutorialEvent = engine::EventList<bool>;

  // The canvas is designed for this size (landscape).
  static constexpr float kReferenceWidth = 2688;
  static constexpr float kReferenceHeight = 1242;

  ToggleTutorialEvent toggleTutorialEvent;
  // The first hub created; a later copy removes itself.
  static inline engine::Ref<UIManager> instance;
  DialogEvent showDialog;
  DialogEvent closeDialog;
  bool destroyThis = false;
  // The marker "introShown" was missing when the hub was created.
  bool firstTimeUser = true;
  // The blocking dialogs now open, each once.
  std::vector<DialogIDs> blockGameplayDialogs;
  // The dialogs now shown, each once, in the order they opened.
  std::vector<DialogIDs> activeDialogs;
  bool skipIntroShown = false;
  engine::Ref<engine::Animator> skipIntroAnimator;
  bool skipIntroActive = false;
  engine::Ref<engine::SceneObject> introObject;
  DialogIDs lastClosedDialog = DialogIDs::PauseDialog;
  DialogIDs lastOpenedDialog = DialogIDs::PauseDialog;
  engine::Ref<engine::RectTransform> middlePanel;
  engine::Ref<engine::RectTransform> introPanel;
  engine::Ref<engine::RectTransform> mainPanelAssetBar;
  engine::Ref<engine::RectTransform> blockerPanel;
  static inline engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::LandscapeLeft;
  static inline engine::Vector2 lastResolution{0, 0};
  static inline engine::ScreenRect lastSafeArea{};
  // Active while at least one blocking dialog is open.
  engine::Ref<engine::SceneObject> gameplayBlocker;
  ButtonAction::ShopOpenedFrom shopOpenedFrom = ButtonAction::ShopOpenedFrom::MainMenu;
  DialogIDs tempLastDialog = DialogIDs::MainMenu;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Raise show or close on the hub, when there is one.
  static void Show(DialogIDs id);
  static void Close(DialogIDs id);

  // Called by the screens as they show and close.
  void OpenedDialog(DialogIDs dialogId);
  void ClosedDialog(DialogIDs dialogId);
  void BlockGameplay(DialogIDs dialogId);
  void UnblockGameplay(DialogIDs dialogId);
  // Hides the blocker without touching the list.
  void UnblockGameplay();
  // Exactly one dialog is shown and it is the gameplay screen.
  bool IsInGamePlay() const;
  bool IsShopOpened() const;
  void ShopIsOpening(ButtonAction::ShopOpenedFrom temp);
  // Closes every shop and returns to where the shop was opened from.
  void CloseShop();
  bool isFirstTimeUser() const { return firstTimeUser; }

  void ActivateIntroObject();
  void DeactivateIntroObject();
  void ToggleSkipIntroButton();
  void FinishIntro() {}
  void CloseIntro() {}

  void FixNotches();
  bool IsOldAndBig();
  bool IsNewAndWide();
  static int getSDKInt();

 private:
  void DialogShown(DialogIDs dialogId);
  void DialogClosed(DialogIDs dialogId);
  // Moves the left and right edges of the four panels in; top and bottom offsets 0.
  void InsetPanels(float left, float right);
};
