/*
 * Drives the buttons laid over the room in play and pays out rewards for clicked notifications.
 * While enabled, the screen listens to the UI manager's dialog events; the level runtime calls the
 * minigame, level-start and zoom-zone hooks directly. Tutorial button visibility is recomputed
 * from shared constants, the level order and a saved key, not remembered. A notification text may
 * name several rewards: one is granted per pass, the rest is saved in the preferences, and closing
 * the reward dialog starts the next pass while serial_rewards is set.
 */
#include "shell/gameplay_screen.h"

#include <string_view>

#include "economy/economy_manager.h"
#include "economy/rewardable_item.h"
#include "economy/offer_controller.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "engine/platform/culture.h"
#include "engine/platform/host_bridge.h"
#include "guidance/help_dialog.h"
#include "guidance/hint_manager.h"
#include "guidance/kv_tutorial_control.h"
#include "guidance/kv_tutorial_dialog.h"
#include "shell/constants.h"
#include "shell/level_manager.h"
#include "shell/level_order.h"
#include "shell/single_level.h"
#include "shell/ui_manager.h"

using engine::Debug;
using engine::Preferences;
using Economy::Rewards::RewardableItem;

namespace {

// Matched as a part of the level name, whereas the two zone ids below must match in full, ignoring
// case.
constexpr const char* kTutorialLevelFour = "Office_T04_01";
constexpr const char* kPaperZone = "crumbled_paper_item";
constexpr const char* kKeypadZone = "ZZ_Keypad";
constexpr const char* kChurnToken = "churn_notif_1";

// Removes every occurrence, so a token repeated in one notification text is rewarded once:
// "churn_notif_1churn_notif_1" leaves an empty text.
std::string RemoveAll(std::string text, std::string_view token) {
  return engine::Culture::ReplaceAll(std::move(text), token, "");
}

// An unset reference is skipped, so a scene may leave out buttons that this screen would otherwise
// switch.
void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

// Publishing in the constructor makes the screen reachable through `instance` before it is first
// enabled. A later screen replaces an earlier one here.
GameplayScreen::GameplayScreen() { instance = this; }

// The listeners last only from enabling to disabling, so a dialog that closes while the screen is
// off does not continue a reward chain.
void GameplayScreen::OnEnable() {
  UIManager* ui = UIManager::instance.get();
  if (ui) {
    showListener_ = ui->showDialog.AddListener([this](DialogIDs id) { ShowDialog(id); }, this);
    closeListener_ = ui->closeDialog.AddListener([this](DialogIDs id) { CloseDialog(id); }, this);
    // Only the presence of the key is tested here, so the first start is recorded once and not
    // overwritten on later enablings.
    if (ui->firstTimeUser && !Preferences::HasKey(kFirstLevelStartKey)) Preferences::SetString(kFirstLevelStartKey, "aaa");
  }
  if (skipOnEnable) {
    // Cleared before the call so that one request leads to one entry into minigame mode, however
    // often the screen is enabled afterwards.
    skipOnEnable = false;
    MiniGameOpen();
  }
  // An active standard pack is just the first condition; ActivateSpecialOfferButton also compares
  // the offer counters before it shows anything.
  if (SpecialOfferController* offers = SpecialOfferController::instance.get())
    if (offers->standard_pack && offers->standard_pack->active) ActivateSpecialOfferButton(true);
  SetupEnableDisableTutorialButtons();
}

// Hides the offer button as well, so it does not reappear by itself on the next enabling; OnEnable
// has to decide again.
void GameplayScreen::OnDisable() {
  ActivateSpecialOfferButton(false);
  if (UIManager* ui = UIManager::instance.get()) {
    ui->showDialog.RemoveListener(showListener_);
    ui->closeDialog.RemoveListener(closeListener_);
  }
  // The ids belong to the subscriptions just removed, and the next OnEnable fills in new ones.
  showListener_ = closeListener_ = 0;
}

// The help button's listener is not tied to enabling, so it is removed here and not in OnDisable.
// It captures this screen and must not outlive it.
void GameplayScreen::OnDestroy() {
  if (engine::Button* button = helpStepButton_.get()) button->onClick.RemoveListener(helpStepListener_);
  // A newer screen may have published itself already; the check keeps the old one from clearing
  // that reference.
  if (instance == this) instance.reset();
}

// Only the end of a pause counts. Entering the background must not fetch the notification, because
// the host hands it out once.
void GameplayScreen::OnApplicationPause(bool paused) {
  if (!paused) CheckRewardedNotification();
}

// ---- hooks of the level runtime ----

void GameplayScreen::MiniGameOpen() {
  if (HelpDialog* help = helpDialog.get()) help->MiniGameOpen();
}

void GameplayScreen::MiniGameClose() {
  if (HelpDialog* help = helpDialog.get()) help->MiniGameClose();
}

// The method is named by a string, so renaming SetupEnableDisableTutorialButtons means changing
// this text too; the compiler does not check it.
void GameplayScreen::LevelStarting() { Invoke("SetupEnableDisableTutorialButtons", 0.2f); }

// Looks for a substring, so a longer name such as "Office_T04_01_remote" also counts, while
// "Office_T3_01" does not. Without a level manager or a loaded level the answer is false.
bool GameplayScreen::OnTutorialLevelFour() {
  const LevelManager* loader = LevelManager::instance.get();
  return loader && loader->singleLevel && loader->singleLevel->levelName.find(kTutorialLevelFour) != std::string::npos;
}

// Zones other than the paper and the keypad return before anything changes. For those two the
// tutorial on/off buttons go away even when no tutorial control exists to be told.
void GameplayScreen::OpeningZoomZone(std::string zoomZoneId) {
  if (!OnTutorialLevelFour()) return;
  const bool paper = engine::Culture::EqualsIgnoreCase(zoomZoneId, kPaperZone);
  if (!paper && !engine::Culture::EqualsIgnoreCase(zoomZoneId, kKeypadZone)) return;
  DisableBothEnableDisableTutButtons();
  KvTutorialControl* tutorial = KvTutorialControl::instance.get();
  if (!tutorial) return;
  if (paper)
    tutorial->OpenedPaperZoomZone();
  else
    tutorial->OpenedKeyPadZoomZone();
}

// Mirrors OpeningZoomZone with the same two filters. The buttons are not simply switched back on:
// the setup rules run again, so they stay hidden if the tutorial was completed while the zone was
// open.
void GameplayScreen::ClosingZoomZone(std::string zoomZoneId) {
  if (!OnTutorialLevelFour()) return;
  const bool paper = engine::Culture::EqualsIgnoreCase(zoomZoneId, kPaperZone);
  if (!paper && !engine::Culture::EqualsIgnoreCase(zoomZoneId, kKeypadZone)) return;
  SetupEnableDisableTutorialButtons();
  KvTutorialControl* tutorial = KvTutorialControl::instance.get();
  if (!tutorial) return;
  if (paper)
    tutorial->ClosedPaperZoomZone();
  else
    tutorial->ClosedKeyPadZoomZone();
}

// ---- buttons ----

void GameplayScreen::ActivateSpecialOfferButton(bool active) {
  // Asking for the button is not enough: fewer offer dialogs must have been shown than offers
  // activated. With 2 activated and 1 shown it appears; with 2 and 2 it stays hidden. A false
  // argument hides it whatever the counters say.
  const bool visible = active && Preferences::GetInt(SpecialOfferController::kOfferDialogsShownKey) <
                                     Preferences::GetInt(SpecialOfferController::kOffersActivatedKey);
  SetActive(specialOfferButton, visible);
  SetActive(specialOfferButtonBlocker, visible);
}

void GameplayScreen::SetBlackPanelSkipMini(bool activate) {
  Debug::Log("SetBlackPanelSkipMini");
  SetActive(blackPanelSkipMini, activate);
}

// Called again whenever the tutorial stage may have changed. With no tutorial dialog or no Button
// on the help object it returns early and leaves an earlier listener in place.
void GameplayScreen::UpdateHelpButton() {
  Debug::Log("UPDATE HELP BUTTON");
  KvTutorialDialog* tutorial = KvTutorialDialog::instance.get();
  engine::Button* button = helpButton ? helpButton->GetComponent<engine::Button>() : nullptr;
  if (!tutorial || !button) return;
  // The tutorial's click action is on the button at most once, and only in stage 1.
  if (engine::Button* previous = helpStepButton_.get()) previous->onClick.RemoveListener(helpStepListener_);
  // The button that received the listener is remembered next to the id, so the removal above
  // reaches the right button even if helpButton has been set to another object since.
  helpStepListener_ = 0;
  helpStepButton_.reset();
  if (tutorial->tutorialHelpStep == 1) {
    helpStepListener_ = button->onClick.AddListener([this] { TutorialStep_One(); }, this);
    helpStepButton_ = button;
  }
}

// The stage is checked again at the click, because it can move on after the listener was added and
// before UpdateHelpButton runs.
void GameplayScreen::TutorialStep_One() {
  Debug::Log("TUTORIAL STEP ONE");
  if (KvTutorialDialog* tutorial = KvTutorialDialog::instance.get())
    if (tutorial->tutorialHelpStep == 1) tutorial->ShowHintButtonHint();
}

void GameplayScreen::ActivateHelpButton(bool active) { SetActive(helpButton, active); }

void GameplayScreen::SetZoomZoneExitButtonInteractableState(bool state) {
  if (exitZoomZoneButton) exitZoomZoneButton->interactable = state;
}

// Changes whether the buttons react, not whether they are visible. Unset objects and objects
// without a Button are passed over.
void GameplayScreen::SetLevelButtonsInteractable(bool interactable, bool includeExitZoomZone) {
  if (includeExitZoomZone) SetZoomZoneExitButtonInteractableState(interactable);
  for (const engine::Ref<engine::SceneObject>& o : {helpButton, settingsButton, coinBalanceButton})
    if (o)
      if (auto* button = o->GetComponent<engine::Button>()) button->interactable = interactable;
}

// The origin is stored before the dialog is shown, so whatever reacts to the opening already finds
// GamePlay there.
void GameplayScreen::SpecialOfferButtonClicked() {
  ActivateSpecialOfferButton(false);
  if (SpecialOfferController* offers = SpecialOfferController::instance.get())
    offers->specialOfferOrigin = SpecialOfferController::SpecialOfferOrigin::GamePlay;
  UIManager::Show(DialogIDs::SpecialOfferDialog);
}

// The constant changes before the event goes out, so listeners that read it see the new state. The
// setup afterwards swaps the on button for the off button.
void GameplayScreen::EnableTutorialButtonClicked() {
  Debug::Log("ENABLE TUTORIAL BUTTON CLICKED");
  Constants::tutorialEnabled = true;
  if (UIManager* ui = UIManager::instance.get()) ui->toggleTutorialEvent.Invoke(true);
  SetupEnableDisableTutorialButtons();
}

// Same order as when enabling: constant, event, then buttons, which now offer switching the
// tutorial on.
void GameplayScreen::DisableTutorialButtonClicked() {
  Debug::Log("DISABLE TUTORIAL BUTTON CLICKED");
  Constants::tutorialEnabled = false;
  if (UIManager* ui = UIManager::instance.get()) ui->toggleTutorialEvent.Invoke(false);
  SetupEnableDisableTutorialButtons();
}

// The hint manager decides whether there is a minigame to skip and what it costs; without a
// manager nothing happens.
void GameplayScreen::VideoWatchedForSkip() {
  if (HintManager* hints = HintManager::instance.get()) hints->SkipMiniGameClicked();
}

void GameplayScreen::WatchVideoForMiniSkip() {}

// ---- tutorial on/off buttons ----

void GameplayScreen::SetupEnableDisableTutorialButtons() {
  const LevelOrder* order = LevelOrder::instance.get();
  // Without a level order the index counts as 0, which passes the limit below.
  const int started = order ? order->startedLevelIndex : 0;
  if (!Constants::tutorialEnableDisableButtonEnabled || started > 3 || Preferences::HasKey("TutorialCompleted")) {
    DisableBothEnableDisableTutButtons();
    return;
  }
  SetActive(disableTutorialButton, Constants::tutorialEnabled);
  SetActive(enableTutorialButton, !Constants::tutorialEnabled);
  SetActive(enableDisableTutorialButtonBlocker, true);
}

void GameplayScreen::DisableBothEnableDisableTutButtons() {
  SetActive(enableDisableTutorialButtonBlocker, false);
  SetActive(disableTutorialButton, false);
  SetActive(enableTutorialButton, false);
}

// ---- dialog listeners ----

void GameplayScreen::ShowDialog(DialogIDs id) {
  if (id != DialogIDs::LevelDone) return;
  SetActive(disableTutorialButton, false);
  SetActive(enableTutorialButton, false);
}

// Continues a reward chain. serial_rewards keeps the stored text from being rewarded when the
// purchase dialog closes for another reason, such as a real purchase.
void GameplayScreen::CloseDialog(DialogIDs id) {
  if (id == DialogIDs::SuccessfulPurchaseDialog && serial_rewards)
    RewardedNotificationClicked(Preferences::GetString(kRewardNotifClickedKey));
}

// ---- notification rewards ----

void GameplayScreen::CheckRewardedNotification() {
  const std::string text = TakeClickedNotification();
  if (text.size() >= 2) RewardedNotificationClicked(text);
}

std::string GameplayScreen::TakeClickedNotification() {
  // The host hands the opening notification out once, so a notification is rewarded once.
  std::string text = engine::Host::GetNotificationClicked();
  Debug::Log("<color=red>UHVATI KLINUTE NOTIFIKACIJE</color>");
  return text;
}

// The two static references tell the reward dialog what to present. The purchasable one is cleared
// so that an earlier purchase is not presented in place of this reward. Both are set even when no
// economy manager was there to grant anything.
void GameplayScreen::GrantNotificationReward(RewardableItem* bundle) {
  if (Economy::EconomyManager* economy = Economy::EconomyManager::instance.get())
    economy->RewardItem(bundle);
  else
    Debug::LogWarning("GameplayScreen: no economy manager, the notification reward is not granted");
  Constants::purchasableItemStatic.reset();
  Constants::rewardableItemStatic = bundle;
}

// serial_rewards is passed by reference, so it is up to date before the dialog opens and
// CloseDialog can rely on it.
void GameplayScreen::RewardedNotificationClicked(std::string type) {
  RewardNotification(std::move(type),
                     {churnReward1.get(), churnReward2.get(), freeCoinsReward1.get(), motivationReward1.get(),
                      freeHintsReward1.get()},
                     serial_rewards);
}

// Handles one reward per call. A text with no known token leaves `serial` false and opens no
// dialog, which is how a chain ends: after the last token is removed, the stored text matches
// nothing.
void GameplayScreen::RewardNotification(std::string type, const NotificationRewards& rewards, bool& serial) {
  serial = false;
  Preferences::SetString(kRewardNotifClickedKey, type);
  // The churn token is tested before the table because its bundle depends on a saved choice: 1
  // selects churn1, 3 selects churn2, and other values grant nothing though the dialog still
  // opens.
  if (type.find(kChurnToken) != std::string::npos) {
    serial = true;
    const int which = Preferences::GetInt(kChurnNotifRewardKey, 1);
    if (which == 1)
      GrantNotificationReward(rewards.churn1);
    else if (which == 3)
      GrantNotificationReward(rewards.churn2);
    // The choice is used up by this notification; the next one gets the first bundle unless a new
    // choice is saved.
    Preferences::SetInt(kChurnNotifRewardKey, 1);
    Preferences::SetString(kRewardNotifClickedKey, RemoveAll(type, kChurnToken));
    UIManager::Show(DialogIDs::SuccessfulPurchaseDialog);
    return;
  }
  // Pairs a token with the member of NotificationRewards that holds its bundle, so callers with
  // different bundles can share one table.
  struct Token {
    const char* text;
    RewardableItem* NotificationRewards::*bundle;
    bool serial;
  };
  // The table order decides, not the order in the text: "free_hints_notif_1motivation_notif_1"
  // grants motivation first and stores "free_hints_notif_1". The free-hints entry is not serial,
  // so whatever is left after it is not examined when the dialog closes.
  static constexpr Token kTokens[] = {
      {"free_coins_notif_1", &NotificationRewards::freeCoins, true},
      {"motivation_notif_1", &NotificationRewards::motivation, true},
      {"free_hints_notif_1", &NotificationRewards::freeHints, false},
  };
  for (const Token& token : kTokens) {
    if (type.find(token.text) == std::string::npos) continue;
    serial = token.serial;
    GrantNotificationReward(rewards.*token.bundle);
    UIManager::Show(DialogIDs::SuccessfulPurchaseDialog);
    Preferences::SetString(kRewardNotifClickedKey, RemoveAll(type, token.text));
    return;
  }
}

ENGINE_REGISTER_ENUM(GameplayScreen::ClickedNotifTestValue, {"churn_1", GameplayScreen::ClickedNotifTestValue::churn_1},
                     {"churn_2", GameplayScreen::ClickedNotifTestValue::churn_2},
                     {"motiv_1", GameplayScreen::ClickedNotifTestValue::motiv_1},
                     {"free_coins_1", GameplayScreen::ClickedNotifTestValue::free_coins_1},
                     {"free_hints_1", GameplayScreen::ClickedNotifTestValue::free_hints_1},
                     {"default_val", GameplayScreen::ClickedNotifTestValue::default_val})

ENGINE_REGISTER_TYPE(GameplayScreen) {
  t.Field("helpButton", &GameplayScreen::helpButton);
  t.Field("skipMiniGameButton", &GameplayScreen::skipMiniGameButton);
  t.Field("skipMiniGameVideoButton", &GameplayScreen::skipMiniGameVideoButton);
  t.Field("skipMiniGameMissingButton", &GameplayScreen::skipMiniGameMissingButton);
  t.Field("exitZoomZoneButton", &GameplayScreen::exitZoomZoneButton);
  t.Field("inventoryObject", &GameplayScreen::inventoryObject);
  t.Field("settingsButton", &GameplayScreen::settingsButton);
  t.Field("coinBalanceButton", &GameplayScreen::coinBalanceButton);
  t.Field("blackPanelSkipMini", &GameplayScreen::blackPanelSkipMini);
  t.Field("specialOfferButton", &GameplayScreen::specialOfferButton);
  t.Field("enableTutorialButton", &GameplayScreen::enableTutorialButton);
  t.Field("disableTutorialButton", &GameplayScreen::disableTutorialButton);
  t.Field("clickedNotifTest", &GameplayScreen::clickedNotifTest);
  t.Field("churnReward1", &GameplayScreen::churnReward1);
  t.Field("churnReward2", &GameplayScreen::churnReward2);
  t.Field("freeCoinsReward1", &GameplayScreen::freeCoinsReward1);
  t.Field("motivationReward1", &GameplayScreen::motivationReward1);
  t.Field("freeHintsReward1", &GameplayScreen::freeHintsReward1);
  t.Field("serial_rewards", &GameplayScreen::serial_rewards);
  t.Field("helpDialog", &GameplayScreen::helpDialog);
  t.Field("specialOfferButtonBlocker", &GameplayScreen::specialOfferButtonBlocker);
  t.Field("enableDisableTutorialButtonBlocker", &GameplayScreen::enableDisableTutorialButtonBlocker);
  // These names are plain strings; the delayed call in LevelStarting uses one of them and has to
  // keep the same spelling.
  t.Method("MiniGameOpen", &GameplayScreen::MiniGameOpen);
  t.Method("MiniGameClose", &GameplayScreen::MiniGameClose);
  t.Method("LevelStarting", &GameplayScreen::LevelStarting);
  t.Method("OpeningZoomZone", &GameplayScreen::OpeningZoomZone);
  t.Method("ClosingZoomZone", &GameplayScreen::ClosingZoomZone);
  t.Method("ActivateSpecialOfferButton", &GameplayScreen::ActivateSpecialOfferButton);
  t.Method("SetBlackPanelSkipMini", &GameplayScreen::SetBlackPanelSkipMini);
  t.Method("UpdateHelpButton", &GameplayScreen::UpdateHelpButton);
  t.Method("ActivateHelpButton", &GameplayScreen::ActivateHelpButton);
  t.Method("SetZoomZoneExitButtonInteractableState", &GameplayScreen::SetZoomZoneExitButtonInteractableState);
  t.Method("SpecialOfferButtonClicked", &GameplayScreen::SpecialOfferButtonClicked);
  t.Method("EnableTutorialButtonClicked", &GameplayScreen::EnableTutorialButtonClicked);
  t.Method("DisableTutorialButtonClicked", &GameplayScreen::DisableTutorialButtonClicked);
  t.Method("VideoWatchedForSkip", &GameplayScreen::VideoWatchedForSkip);
  t.Method("WatchVideoForMiniSkip", &GameplayScreen::WatchVideoForMiniSkip);
  t.Method("SetupEnableDisableTutorialButtons", &GameplayScreen::SetupEnableDisableTutorialButtons);
  t.Method("DisableBothEnableDisableTutButtons", &GameplayScreen::DisableBothEnableDisableTutButtons);
  t.Method("CheckRewardedNotification", &GameplayScreen::CheckRewardedNotification);
  t.Method("RewardedNotificationClicked", &GameplayScreen::RewardedNotificationClicked);
  t.Method("TutorialStep_One", &GameplayScreen::TutorialStep_One);
  t.Method("ShowDialog", &GameplayScreen::ShowDialog);
  t.Method("CloseDialog", &GameplayScreen::CloseDialog);
}
