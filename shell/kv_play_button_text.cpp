/*
 * Runs the main menu: starting play, the pointer that helps a first-time player, reward
 * notifications and the buttons that lead to other screens. Button listeners last from Awake to
 * OnDestroy, while dialog listeners follow enabling and disabling. A repeating FirstPlayHelp call
 * shows the pointer until the first play is recorded, and the dialog events hide it in between.
 * The first-play and spin-wheel flags live in the preferences, so other components can change what
 * this one does.
 */
#include "shell/kv_play_button_text.h"

#include <algorithm>

#include "economy/offer_controller.h"
#include "economy/rewardable_item.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "engine/platform/culture.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/kv_tutorial_control.h"
#include "services/game_services_controller.h"
#include "shell/asset_management_controller.h"
#include "shell/game_details.h"
#include "shell/gameplay_screen.h"
#include "shell/localize_me.h"
#include "shell/level_order.h"
#include "shell/scriptable_text_container.h"
#include "shell/ui_manager.h"

using engine::Culture;
using engine::Debug;
using engine::Preferences;

void KvPlayButtonText::Awake() {
  if (engine::Button* button = playButton.get()) {
    // Added before PlayButtonClick on purpose: that method reads the wall state which starting the
    // active level has just led to. Swapping the two would make it test too early.
    button->onClick.AddListener(
        [] {
          if (LevelOrder* order = LevelOrder::instance.get()) order->ActiveLevelStarted();
        },
        this);
    button->onClick.AddListener([this] { PlayButtonClick(); }, this);
  }
  // Written only when missing, so the 1 stored by an earlier play survives a restart.
  if (!Preferences::HasKey(kFirstPlayKey)) Preferences::SetInt(kFirstPlayKey, 0);
}

void KvPlayButtonText::OnEnable() {
  if (UIManager* ui = UIManager::instance.get()) {
    showListener_ = ui->showDialog.AddListener([this](DialogIDs id) { ShowDialog(id); }, this);
    closeListener_ = ui->closeDialog.AddListener([this](DialogIDs id) { CloseDialog(id); }, this);
  }
  // A tutorial that is active on the level has its zoom stopped when the menu comes up.
  if (KvTutorialControl* tutorial = KvTutorialControl::instance.get())
    if (tutorial->IsTutorialActiveOnLevel()) tutorial->StopZoom();
  // Each enabling starts the repeat afresh; FirstPlayHelp itself cancels it when the help is not
  // wanted.
  InvokeRepeating("FirstPlayHelp", kFirstPlayHelpDelay, kFirstPlayHelpPeriod);
  CheckRewardedNotification();
}

void KvPlayButtonText::OnDisable() {
  if (UIManager* ui = UIManager::instance.get()) {
    ui->showDialog.RemoveListener(showListener_);
    ui->closeDialog.RemoveListener(closeListener_);
  }
  // The ids are cleared even if the manager is already gone, so no stale id is left for a later
  // removal.
  showListener_ = closeListener_ = 0;
}

void KvPlayButtonText::OnDestroy() {
  // One call removes both listeners from Awake, because both were added with `this` as owner.
  if (engine::Button* button = playButton.get()) button->onClick.RemoveListeners(this);
}

void KvPlayButtonText::OnApplicationPause(bool paused) {
  // Coming back to the app may be the result of a tapped notification. A disabled menu skips the
  // check here, since OnEnable makes it later.
  if (!paused && isActiveAndEnabled()) CheckRewardedNotification();
}

void KvPlayButtonText::PlayButtonClick() {
  // Behind the wall the start of the active level, just before, has begun the network check that
  // opens a wall dialog.
  if (AssetManagementController* downloads = AssetManagementController::instance.get())
    if (downloads->DidHitTheWall()) return;
  // Reached only past the wall, so a blocked click leaves the key as it was and a first-time
  // player keeps getting the pointer.
  Preferences::SetInt(kFirstPlayKey, 1);
  if (gameplayHelpButton) gameplayHelpButton->SetActive(true);
  if (gameplaySettingsButton) gameplaySettingsButton->SetActive(true);
  UIManager::Close(DialogIDs::MainMenu);
  UIManager::Show(DialogIDs::GamePlayMenu);
}

void KvPlayButtonText::FirstPlayHelp() {
  // A missing key counts as 1, so the help is not cancelled merely because nothing has written the
  // key yet.
  if (!Preferences::HasKey(kSpinWheelKey)) Preferences::SetInt(kSpinWheelKey, 1);
  // Either a recorded first play or a spin-wheel value other than 1 ends the repeat. With first
  // play 0 and spin wheel 0, for example, it stops until the menu is enabled again.
  if (Preferences::GetInt(kFirstPlayKey) == 1 || Preferences::GetInt(kSpinWheelKey) != 1) {
    CancelInvoke("FirstPlayHelp");
    return;
  }
  HintHandController* hand = HintHandController::instance.get();
  // Returns without cancelling, so the next repeat tries again and the pointer comes back once the
  // other dialog has closed.
  if (!hand || DialogOverMenu()) return;
  hand->ShowPointerClickOnPosition(playHintDummy.get(), false, true, false);
  if (hand->spriteMask) hand->spriteMask->SetActive(false);
  // Remembers that this menu put the pointer up, so ShowDialog stops a hint only when there is one
  // of its own to stop.
  pointerShown_ = true;
}

bool KvPlayButtonText::DialogOverMenu() {
  const UIManager* ui = UIManager::instance.get();
  // With just MainMenu open the answer is false; with MainMenu and one more it is true. An empty
  // list or no manager also gives false.
  return ui && std::any_of(ui->activeDialogs.begin(), ui->activeDialogs.end(),
                           [](DialogIDs id) { return id != DialogIDs::MainMenu; });
}

// The pointer is drawn over every screen: it hides while another one is open over the menu.
void KvPlayButtonText::ShowDialog(DialogIDs id) {
  // The repeat is left running here, unlike when the menu itself closes, so the pointer can return
  // later.
  if (id == DialogIDs::MainMenu || !pointerShown_) return;
  pointerShown_ = false;
  if (HintHandController* hand = HintHandController::instance.get()) hand->StopHint();
}

void KvPlayButtonText::CloseDialog(DialogIDs id) {
  if (id == DialogIDs::MainMenu) {
    // Leaving the menu ends the help altogether, and the hint is stopped whether or not
    // pointerShown_ was set.
    CancelInvoke("FirstPlayHelp");
    pointerShown_ = false;
    if (HintHandController* hand = HintHandController::instance.get()) hand->StopHint();
  } else if (id == DialogIDs::SuccessfulPurchaseDialog) {
    // Closing the reward dialog passes on whatever the preference holds at that moment, which is
    // how a notification with several rewards can go on to the next one.
    RewardedNotificationClicked(Preferences::GetString(GameplayScreen::kRewardNotifClickedKey));
  }
}

void KvPlayButtonText::CheckRewardedNotification() {
  const std::string text = GameplayScreen::TakeClickedNotification();
  // Text shorter than two characters is taken as no notification: an empty string or "7" does
  // nothing, while "ab" is passed on.
  if (text.size() >= 2) RewardedNotificationClicked(text);
}

void KvPlayButtonText::RewardedNotificationClicked(std::string type) {
  // No serial flag here: every close of the reward dialog while the menu is enabled examines the
  // stored rest again.
  bool serial = false;
  // The reward items go in by position, so their order has to match what RewardNotification
  // expects. An unassigned one is passed as null.
  GameplayScreen::RewardNotification(std::move(type),
                                     {churnReward1.get(), churnReward2.get(), freeCoinsReward1.get(),
                                      motivationReward1.get(), freeHintsReward1.get()},
                                     serial);
}

void KvPlayButtonText::CheckSpecialOffer() {}

void KvPlayButtonText::SpecialOfferButtonClick() {
  // Set before the dialog is shown, so the origin is already in place when the dialog opens.
  if (SpecialOfferController* offers = SpecialOfferController::instance.get())
    offers->specialOfferOrigin = SpecialOfferController::SpecialOfferOrigin::MainMenu;
  UIManager::Close(DialogIDs::MainMenu);
  UIManager::Show(DialogIDs::SpecialOfferDialog);
}

void KvPlayButtonText::LeaderboardButtonClick() {
  Debug::Log("<color=white>LEADERBOARD BUTTON CLICK 1</color>");
  if (GameServicesController* services = GameServicesController::instance.get()) services->ShowLeaderboard();
}

void KvPlayButtonText::AchievementsButtonClick() {
  Debug::Log("<color=white>ACHIEVEMENTS BUTTON CLICK 1</color>");
  if (GameServicesController* services = GameServicesController::instance.get()) services->ShowAchievements();
}

void KvPlayButtonText::MoreGamesButtonClick() {
  if (GameDetails* details = gameDetails.get()) details->MoreGames();
}

std::string KvPlayButtonText::FillLevelNumber(std::string text, int number) {
  const std::string n = std::to_string(number);
  // With number 7, "Level [x]" becomes "Level 7". Text without the placeholder comes back
  // unchanged.
  text = Culture::ReplaceAll(std::move(text), "[x]", n);
  const ScriptableTextContainer* texts = LocalizeMe::Container();
  // In right-to-left text the brackets and the letter can be stored in another order, so Arabic
  // also accepts "x[]" and "[]x". Without a text container only the plain form is replaced.
  if (texts && texts->currentLanguage == "Arabic") {
    text = Culture::ReplaceAll(std::move(text), "x[]", n);
    text = Culture::ReplaceAll(std::move(text), "[]x", n);
  }
  return text;
}

void KvPlayButtonText::UpdateLevelNumberText() {
  engine::RichText* label = selectedLelvel.get();
  const LevelOrder* order = LevelOrder::instance.get();
  if (!label || !order) return;
  // The index counts from 0 and the label from 1, so index 4 shows as 5. The number is filled into
  // the label's present text, which must still hold the placeholder when this is called.
  label->SetText(FillLevelNumber(label->GetText(), order->activeLevelIndex + 1));
}

ENGINE_REGISTER_TYPE(KvPlayButtonText) {
  t.Field("selectedLelvel", &KvPlayButtonText::selectedLelvel);
  t.Field("playButton", &KvPlayButtonText::playButton);
  t.Field("coinsAmmount", &KvPlayButtonText::coinsAmmount);
  t.Field("playHintDummy", &KvPlayButtonText::playHintDummy);
  t.Field("leaderboardButton", &KvPlayButtonText::leaderboardButton);
  t.Field("achievementsButton", &KvPlayButtonText::achievementsButton);
  t.Field("moreGamesButton", &KvPlayButtonText::moreGamesButton);
  t.Field("specialOfferButton", &KvPlayButtonText::specialOfferButton);
  t.Field("gameplayHelpButton", &KvPlayButtonText::gameplayHelpButton);
  t.Field("gameplaySettingsButton", &KvPlayButtonText::gameplaySettingsButton);
  t.Field("gameDetails", &KvPlayButtonText::gameDetails);
  t.Field("clickedNotifTest", &KvPlayButtonText::clickedNotifTest);
  t.Field("churnReward1", &KvPlayButtonText::churnReward1);
  t.Field("churnReward2", &KvPlayButtonText::churnReward2);
  t.Field("freeCoinsReward1", &KvPlayButtonText::freeCoinsReward1);
  t.Field("motivationReward1", &KvPlayButtonText::motivationReward1);
  t.Field("freeHintsReward1", &KvPlayButtonText::freeHintsReward1);
  t.Method("PlayButtonClick", &KvPlayButtonText::PlayButtonClick);
  t.Method("SpecialOfferButtonClick", &KvPlayButtonText::SpecialOfferButtonClick);
  t.Method("LeaderboardButtonClick", &KvPlayButtonText::LeaderboardButtonClick);
  t.Method("AchievementsButtonClick", &KvPlayButtonText::AchievementsButtonClick);
  t.Method("MoreGamesButtonClick", &KvPlayButtonText::MoreGamesButtonClick);
  t.Method("UpdateLevelNumberText", &KvPlayButtonText::UpdateLevelNumberText);
  // InvokeRepeating and CancelInvoke use this same string, so the three have to be renamed
  // together.
  t.Method("FirstPlayHelp", &KvPlayButtonText::FirstPlayHelp);
  t.Method("CheckRewardedNotification", &KvPlayButtonText::CheckRewardedNotification);
  t.Method("RewardedNotificationClicked", &KvPlayButtonText::RewardedNotificationClicked);
  t.Method("ShowDialog", &KvPlayButtonText::ShowDialog);
  t.Method("CloseDialog", &KvPlayButtonText::CloseDialog);
  t.Method("CheckSpecialOffer", &KvPlayButtonText::CheckSpecialOffer);
}
