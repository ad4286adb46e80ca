/*
 * Drives the main menu component through a scripted host, a recording pointer and simulated time.
 * The fixture wires the menu, gameplay and settings screens by hand, launches three levels and
 * empties the dialog event log. The cases then send events through the hub, press buttons or call
 * the component directly, and read the results from the event log, the preferences and the
 * pointer's recorded taps. Since these records accumulate, a case empties them or notes a baseline
 * before the step it measures.
 */
#include "shell/kv_play_button_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "economy/economy_manager.h"
#include "economy/rewardable_item.h"
#include "economy/user_inventory.h"
#include "engine/data/preferences.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/scripted_host_bridge.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "services/game_services_controller.h"
#include "shell/main_settings_dialog.h"
#include "shell/menu_test_fixture.h"
#include "shell/scriptable_text_container.h"

namespace shell_testing {
namespace {

using Economy::Rewards::RewardableItem;
using engine::Preferences;
using ::testing::ElementsAre;

// The main menu (its component on the menu's content, woken when the menu first opens), the
// gameplay screen and the main settings over the level order of three levels, the second active.
class KvPlayButtonTextTest : public MenuFixture {
 protected:
  KvPlayButtonTextTest() {
    auto bridge = std::make_unique<engine::ScriptedHostBridge>();
    // The raw pointer is taken before the move, which leaves `bridge` null; the host owns the
    // object from then on and the cases script it through this pointer.
    host = bridge.get();
    engine::Host::SetBridge(std::move(bridge));
    hand = CreateWith<RecordingHand>("Hint hand");
    hand->spriteMask = Create("Hand mask");
    downloads = CreateWith<WallDownloads>("Downloads");
    menuDialog = Screen(DialogIDs::MainMenu);
    gameplayDialog = Screen(DialogIDs::GamePlayMenu, false);
    settingsDialog = Screen(DialogIDs::MainSettings);
    engine::SceneObject* content = &menuDialog->transform().GetChild(0)->GetChild(0)->gameObject();
    menu = content->AddComponent<KvPlayButtonText>();
    engine::SceneObject* play = Create("Play", content);
    menu->playButton = play->AddComponent<engine::Button>();
    menu->playHintDummy = Create("Play hint dummy", play);
    menu->gameplayHelpButton = Create("Help");
    menu->gameplaySettingsButton = Create("Settings");
    // Both gameplay buttons start hidden, so that finding them active after a press proves that
    // the press showed them.
    menu->gameplayHelpButton->SetActive(false);
    menu->gameplaySettingsButton->SetActive(false);
    menu->selectedLelvel = Create("Level label", content)->AddComponent<engine::RichText>();
    engine::SceneObject* settingsContent = &settingsDialog->transform().GetChild(0)->GetChild(0)->gameObject();
    settingsContent->AddComponent<MainSettingsDialog>();
    // With the middle level active, its index (1) and its shown number (2) differ from each other
    // and from the first and last level's, so an off-by-one is noticed.
    Launch({{"L1", LevelState::Completed}, {"L2", LevelState::Active}, {"L3", LevelState::Locked}});
    // Drops the events of the setup, so that a case sees just its own.
    TakeDialogEvents();
  }
  // These statics outlive a case, and the notification case points one of them at an item on its
  // own stack, so both are cleared before the next case runs.
  ~KvPlayButtonTextTest() override {
    Constants::purchasableItemStatic.reset();
    Constants::rewardableItemStatic.reset();
  }

  void OpenMenu() {
    // Taken before the event, because the pointer's delay counts from the opening.
    opened = now();
    ui->showDialog.Invoke(DialogIDs::MainMenu);
  }
  void PressPlay() { menu->playButton->Press(); }
  // The pointer's taps, in seconds after the menu opened.
  std::vector<float> Taps() const {
    std::vector<float> out;
    for (const auto& [time, target] : hand->taps) {
      // A wrong target is reported without stopping: gtest's fatal assertions can't be used in a
      // function that returns a value.
      EXPECT_EQ(target, "Play hint dummy");
      // Rounding to eighths absorbs the frame a tap lands on: 3.02 x 8 = 24.16 rounds to 24,
      // giving exactly 3, while a tap more than a sixteenth of a second off still fails.
      out.push_back(std::round((time - float(opened)) * 8) / 8);
    }
    return out;
  }

  engine::ScriptedHostBridge* host = nullptr;
  RecordingHand* hand = nullptr;
  WallDownloads* downloads = nullptr;
  DialogInstance* menuDialog = nullptr;
  DialogInstance* gameplayDialog = nullptr;
  DialogInstance* settingsDialog = nullptr;
  KvPlayButtonText* menu = nullptr;
  double opened = 0;
};

TEST_F(KvPlayButtonTextTest, PlayStartsTheFrontierLevelAndOpensTheGameplayScreen) {
  OpenMenu();
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(Preferences::GetInt("firstPlay", -1), 0);  // written when the menu's component was made
  // Removes the menu's own show event; the list checked below must hold only what the press
  // caused, in that order.
  TakeDialogEvents();
  PressPlay();
  EXPECT_EQ(Preferences::GetInt("firstPlay"), 1);
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close MainMenu", "show GamePlayMenu"));
  EXPECT_TRUE(gameplayDialog->dialogShown);
  EXPECT_TRUE(menu->gameplayHelpButton->activeSelf());
  EXPECT_TRUE(menu->gameplaySettingsButton->activeSelf());
  EXPECT_EQ(order->startedLevelIndex, 1);
  EXPECT_EQ(Loaded(), "L2");
  EXPECT_GE(hand->stops, 1);  // the menu's close stops the pointer
}

TEST_F(KvPlayButtonTextTest, PlayBehindTheWallLeavesTheMenuAndTheFirstPlayMarker) {
  downloads->wall = true;
  OpenMenu();
  TakeDialogEvents();
  // Opening the menu may already have asked the downloads, so the record is emptied to tie the
  // call found below to the press.
  downloads->calls.clear();
  PressPlay();
  EXPECT_EQ(Preferences::GetInt("firstPlay"), 0);
  EXPECT_TRUE(TakeDialogEvents().empty());
  EXPECT_TRUE(menuDialog->dialogShown);
  EXPECT_THAT(downloads->calls, ::testing::Contains("loaded false"));  // the level order's start asks
}

TEST_F(KvPlayButtonTextTest, TheFirstPlayPointerTapsAtThreeSecondsThenEveryFourUntilASettingsScreenOpens) {
  OpenMenu();
  // Long enough for the taps at 3, 7 and 11 seconds, and short of the next one at 15.
  RunFor(11.5);
  EXPECT_THAT(Taps(), ElementsAre(3, 7, 11));
  EXPECT_FALSE(hand->spriteMask->activeSelf());

  ui->showDialog.Invoke(DialogIDs::MainSettings);  // "spinWheel" 0 while it is open
  EXPECT_EQ(Preferences::GetInt("spinWheel"), 0);
  // Runs to 15.5 seconds, past the tap due at 15, while "spinWheel" is 0.
  RunFor(4);
  ui->closeDialog.Invoke(DialogIDs::MainSettings);
  EXPECT_EQ(Preferences::GetInt("spinWheel"), 1);
  // Covers the times 19 and 23. "spinWheel" is 1 again by now, so the missing taps show that the
  // repetition itself has ended, which the IsInvoking check confirms.
  RunFor(8);
  EXPECT_EQ(Taps().size(), 3u);  // stopped for good while the menu stays open
  EXPECT_FALSE(menu->IsInvoking("FirstPlayHelp"));

  // Opened again, the menu starts over; once play was pressed it never points again.
  ui->closeDialog.Invoke(DialogIDs::MainMenu);
  hand->taps.clear();
  OpenMenu();
  RunFor(3.25);
  EXPECT_THAT(Taps(), ElementsAre(3));
  // Stands in for a press of play without closing the menu; the ticks due at 7 and 11 seconds must
  // then add no tap.
  Preferences::SetInt("firstPlay", 1);
  RunFor(8);
  EXPECT_EQ(Taps().size(), 1u);
}

// The pointer is drawn over every screen: a screen opened over the menu hides it at once, and
// while one is open (also one that leaves "spinWheel" alone, like the credits) it does not tap.
TEST_F(KvPlayButtonTextTest, ThePointerHidesWhileAnotherScreenIsOpenOverTheMenu) {
  DialogInstance* credits = Screen(DialogIDs::CreditsInfoDialog);
  OpenMenu();
  RunFor(3.25);
  ASSERT_THAT(Taps(), ElementsAre(3));
  // A baseline, since opening the menu and tapping may already have counted stops.
  const int stops = hand->stops;
  ui->showDialog.Invoke(DialogIDs::MainSettings);
  EXPECT_EQ(hand->stops, stops + 1);
  // Puts "spinWheel" back to 1; at 0 the pointer would not tap after the menu is reopened.
  ui->closeDialog.Invoke(DialogIDs::MainSettings);

  ui->closeDialog.Invoke(DialogIDs::MainMenu);
  hand->taps.clear();
  OpenMenu();
  RunFor(3.25);
  ASSERT_THAT(Taps(), ElementsAre(3));
  ui->showDialog.Invoke(DialogIDs::CreditsInfoDialog);
  ASSERT_TRUE(credits->dialogShown);
  // From the baseline, the settings make 1, the menu's close 2 and the credits 3; closing the
  // settings and reopening the menu add none.
  EXPECT_EQ(hand->stops, stops + 3);  // the menu's close, then the credits
  // The ticks at 7 and 11 seconds pass behind the credits. They are skipped without ending the
  // repetition, so the one at 15 can tap once the credits are closed.
  RunFor(8);
  EXPECT_THAT(Taps(), ElementsAre(3));
  ui->closeDialog.Invoke(DialogIDs::CreditsInfoDialog);
  RunFor(4);
  EXPECT_THAT(Taps(), ElementsAre(3, 15));  // back over the bare menu, it taps again
}

TEST_F(KvPlayButtonTextTest, ALaunchAfterARunThatDiedWithTheLevelSelectOpenStillPoints) {
  Preferences::SetInt("spinWheel", 0);  // the last run ended while the level select was shown
  // Called directly, with no timer involved: a "spinWheel" of 0 alone keeps the pointer from
  // tapping.
  menu->FirstPlayHelp();
  EXPECT_TRUE(hand->taps.empty());
  // The old hub has to be gone before the next is made, while the preferences stay, as between two
  // runs.
  engine::DestroyImmediate(&ui->gameObject());
  Hub();  // the next launch's hub
  EXPECT_EQ(Preferences::GetInt("spinWheel"), 1);
  menu->FirstPlayHelp();
  EXPECT_EQ(hand->taps.size(), 1u);
}

TEST_F(KvPlayButtonTextTest, TheLabelShowsTheActiveLevelNumberAndInArabicTheShapedPlaceholdersToo) {
  ScriptableTextContainer texts;
  // The container is a local object that no scene enables, so the case enables it itself.
  texts.OnEnable();
  struct Row {
    const char* language;
    const char* authored;
    const char* shown;
  };
  // The second row pins that "x[]" is left alone outside Arabic; the last has two forms of the
  // placeholder in one text, and both must be filled.
  const Row rows[] = {
      {"English", "Level [x]", "Level 2"},
      {"English", "x[] Level", "x[] Level"},
      {"Arabic", "x[] \u0627\u0644\u0645\u0633\u062A\u0648\u0649", "2 \u0627\u0644\u0645\u0633\u062A\u0648\u0649"},
      {"Arabic", "[]x / [x]", "2 / 2"},
  };
  for (const Row& r : rows) {
    texts.currentLanguage = r.language;
    // Authored anew for each row, because the update overwrites the text and leaves no placeholder
    // for a second call.
    menu->selectedLelvel->text = r.authored;
    menu->UpdateLevelNumberText();
    EXPECT_EQ(menu->selectedLelvel->text, r.shown) << r.language << " " << r.authored;
  }
}

TEST_F(KvPlayButtonTextTest, ANotificationIsRewardedWhenTheMenuOpensAndEveryRewardDialogCloseLooksAgain) {
  using Kind = RewardableItem::OneReward::ItemType;
  Economy::Inventory::UserInventory wallet;
  wallet.coinsBalance = 0;
  auto* economy = CreateWith<Economy::EconomyManager>("Economy");
  economy->inventory = &wallet;
  RewardableItem coins, skips;
  coins.rewards = {{Kind::Coins, 50}};
  skips.rewards = {{Kind::Skips, 2}};
  menu->freeCoinsReward1 = &coins;
  menu->motivationReward1 = &skips;
  // Two ids run together without a separator. Opening pays the free coins and stores the rest,
  // "motivation_notif_1"; the next close of the reward dialog pays that and leaves nothing stored.
  host->notificationClicked = "motivation_notif_1free_coins_notif_1";
  OpenMenu();
  EXPECT_EQ(wallet.coinsBalance, 50);
  EXPECT_EQ(Constants::rewardableItemStatic.get(), &coins);
  EXPECT_EQ(Preferences::GetString("RewardNotifClicked"), "motivation_notif_1");
  ui->closeDialog.Invoke(DialogIDs::SuccessfulPurchaseDialog);
  EXPECT_EQ(wallet.skipsBalance, 3);
  EXPECT_EQ(Preferences::GetString("RewardNotifClicked"), "");
  // Whatever opened the reward dialog, its close looks at the stored rest again.
  Preferences::SetString("RewardNotifClicked", "free_coins_notif_1");
  ui->closeDialog.Invoke(DialogIDs::SuccessfulPurchaseDialog);
  EXPECT_EQ(wallet.coinsBalance, 100);
  // Not while the menu is closed.
  ui->closeDialog.Invoke(DialogIDs::MainMenu);
  // The same id that paid 50 coins above is stored again, so an unchanged balance of 100 can only
  // come from the menu being closed.
  Preferences::SetString("RewardNotifClicked", "free_coins_notif_1");
  ui->closeDialog.Invoke(DialogIDs::SuccessfulPurchaseDialog);
  EXPECT_EQ(wallet.coinsBalance, 100);
}

TEST_F(KvPlayButtonTextTest, TheOutsideServiceButtonsTellTheirServices) {
  // The menu is given no reference to this object; its buttons have to find it themselves.
  auto* services = CreateWith<GameServicesController>("Game services");
  menu->LeaderboardButtonClick();
  menu->AchievementsButtonClick();
  EXPECT_TRUE(log.Contains("<color=white>LEADERBOARD BUTTON CLICK 1</color>"));
  EXPECT_TRUE(log.Contains("GAME CENTER SHOW ACHIEVEMENTS - NOT LOGGED IN"));
  // Nobody is logged in, so the requests are kept as flags.
  EXPECT_TRUE(services->showLeaderboardBeforeLogin);
  EXPECT_TRUE(services->showAchievementsBeforeLogin);
  TakeDialogEvents();
  menu->SpecialOfferButtonClick();
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close MainMenu", "show SpecialOfferDialog"));
}

}  // namespace
}  // namespace shell_testing
