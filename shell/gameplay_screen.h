#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "shell/dialog_ids.h"

class HelpDialog;
namespace Economy::Inventory {
class UserInventory;
}
namespace Economy::Rewards {
class RewardableItem;
}

// The heads-up layer over the room in play: the help, settings and coin buttons, the button that
// leaves the open zoom zone, the dark panel behind the minigame-skip buttons, the special-offer
// button and the tutorial on/off buttons of the first levels. It follows the minigame and zoom
// zone hooks and grants the reward of a notification that brought the player back.
class GameplayScreen : public engine::Component {
  ENGINE_TYPE(GameplayScreen, engine::Component)

 public:
  // A test selector; nothing reads it.
  enum class ClickedNotifTestValue : int32_t {
    churn_1 = 0,
    churn_2 = 1,
    motiv_1 = 2,
    free_coins_1 = 3,
    free_hints_1 = 4,
    default_val = 5,
  };

  static constexpr const char* kRewardNotifClickedKey = "RewardNotifClicked";
  static constexpr const char* kChurnNotifRewardKey = "churn_notif_reward";
  static constexpr const char* kFirstLevelStartKey = "ftu1_step_5_lvl_1_start";

  engine::Ref<engine::SceneObject> helpButton;
  engine::Ref<engine::SceneObject> skipMiniGameButton;
  engine::Ref<engine::SceneObject> skipMiniGameVideoButton;
  engine::Ref<engine::SceneObject> skipMiniGameMissingButton;
  engine::Ref<engine::Button> exitZoomZoneButton;
  engine::Ref<Economy::Inventory::UserInventory> inventoryObject;
  // Published when the component is created.
  static inline engine::Ref<GameplayScreen> instance;
  // Set when a minigame became active while no gameplay screen existed: the next enabling of
  // the screen enters minigame mode once.
  static inline bool skipOnEnable = false;
  engine::Ref<engine::SceneObject> settingsButton;
  engine::Ref<engine::SceneObject> coinBalanceButton;
  engine::Ref<engine::SceneObject> blackPanelSkipMini;
  engine::Ref<engine::SceneObject> specialOfferButton;
  engine::Ref<engine::SceneObject> enableTutorialButton;
  engine::Ref<engine::SceneObject> disableTutorialButton;
  ClickedNotifTestValue clickedNotifTest = ClickedNotifTestValue::default_val;
  engine::Ref<Economy::Rewards::RewardableItem> churnReward1;
  engine::Ref<Economy::Rewards::RewardableItem> churnReward2;
  engine::Ref<Economy::Rewards::RewardableItem> freeCoinsReward1;
  engine::Ref<Economy::Rewards::RewardableItem> motivationReward1;
  engine::Ref<Economy::Rewards::RewardableItem> freeHintsReward1;
  // The reward just shown came from a notification whose remaining text is examined again when
  // the reward dialog closes.
  bool serial_rewards = false;
  engine::Ref<HelpDialog> helpDialog;
  engine::Ref<engine::SceneObject> specialOfferButtonBlocker;
  engine::Ref<engine::SceneObject> enableDisableTutorialButtonBlocker;

  GameplayScreen();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // A return from the background checks for a rewarded notification (the only check).
  void OnApplicationPause(bool paused) override;

  // ---- hooks of the level runtime ----
  // The help dialog's minigame mode and room mode.
  virtual void MiniGameOpen();
  virtual void MiniGameClose();
  // A level is starting: the tutorial on/off buttons are set up 0.2 s later.
  virtual void LevelStarting();
  // After a zone opened by id; when the top zone starts to close.
  void OpeningZoomZone(std::string zoomZoneId);
  void ClosingZoomZone(std::string zoomZoneId);

  // ---- buttons ----
  void ActivateSpecialOfferButton(bool active);
  void SetBlackPanelSkipMini(bool activate);
  void UpdateHelpButton();
  void ActivateHelpButton(bool active);
  void SetZoomZoneExitButtonInteractableState(bool state);
  // Whether the help, settings and coin-balance buttons (and, when `includeExitZoomZone`, the
  // exit-zoom-zone button) can be pressed; the level loader holds them while a level loads.
  void SetLevelButtonsInteractable(bool interactable, bool includeExitZoomZone);
  void SpecialOfferButtonClicked();
  void EnableTutorialButtonClicked();
  void DisableTutorialButtonClicked();
  // Skips the current minigame.
  void VideoWatchedForSkip();
  void WatchVideoForMiniSkip();

  // ---- internal ----
  void SetupEnableDisableTutorialButtons();
  void DisableBothEnableDisableTutButtons();
  // Asks the host for the notification that opened the app and rewards it.
  void CheckRewardedNotification();
  // Grants the first reward the notification text names and keeps the rest of the text.
  void RewardedNotificationClicked(std::string type);

  // The reward bundles of the notification tokens.
  struct NotificationRewards {
    Economy::Rewards::RewardableItem* churn1 = nullptr;
    Economy::Rewards::RewardableItem* churn2 = nullptr;
    Economy::Rewards::RewardableItem* freeCoins = nullptr;
    Economy::Rewards::RewardableItem* motivation = nullptr;
    Economy::Rewards::RewardableItem* freeHints = nullptr;
  };
  // The text of the notification that opened the app, as the host hands it out (once).
  static std::string TakeClickedNotification();
  // The notification rules the gameplay screen and the main menu share: grants the first reward
  // `type` names, opens the reward dialog and stores the rest of the text under
  // "RewardNotifClicked". `serial` tells whether the rest is to be examined again when the reward
  // dialog closes; it is set before the dialog opens.
  static void RewardNotification(std::string type, const NotificationRewards& rewards, bool& serial);
  void TutorialStep_One();
  void ShowDialog(DialogIDs id);
  void CloseDialog(DialogIDs id);

 private:
  // Grants the bundle and hands it to the reward dialog.
  static void GrantNotificationReward(Economy::Rewards::RewardableItem* bundle);
  static bool OnTutorialLevelFour();

  engine::ListenerId showListener_ = 0;
  engine::ListenerId closeListener_ = 0;
  engine::ListenerId helpStepListener_ = 0;
  engine::Ref<engine::Button> helpStepButton_;
};
