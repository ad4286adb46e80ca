#include "shell/gameplay_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/economy_manager.h"
#include "economy/offer_controller.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/scripted_host_bridge.h"
#include "guidance/help_dialog.h"
#include "guidance/hint_manager.h"
#include "guidance/kv_tutorial_control.h"
#include "guidance/kv_tutorial_dialog.h"
#include "level/input/input_manager.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/interactable_object_events.h"
#include "level/minigame/mini_game_input_controller.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"
#include "level/reactions/reaction_controller.h"
#include "level/zones/zoom_zone_test_fixture.h"
#include "shell/level_manager.h"
#include "shell/level_order.h"
#include "shell/shell_test_fixture.h"

namespace shell_testing {
namespace {

using Economy::EconomyManager;
using Economy::Rewards::RewardableItem;
using engine::Preferences;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shared by the doubles and the listeners below. It outlives a single test, so both base fixtures
// clear it in their constructors.
std::vector<std::string> g_calls;

// Replaces the four zone reactions by a note in the list, so a test sees which one the screen
// chose without running the tutorial itself.
class RecordingTutorialControl : public KvTutorialControl {
 public:
  void OpenedPaperZoomZone() override { g_calls.push_back("opened paper"); }
  void ClosedPaperZoomZone() override { g_calls.push_back("closed paper"); }
  void OpenedKeyPadZoomZone() override { g_calls.push_back("opened keypad"); }
  void ClosedKeyPadZoomZone() override { g_calls.push_back("closed keypad"); }
};

// A puzzle that hears minigame skips.
class SkipListeningPuzzle : public MiniGameInputController {
 public:
  void MiniGameSkipped(std::string miniGameId) override { g_calls.push_back("input skip " + miniGameId); }
};

// Records the request for the hint, which shows that a press on the help button got through
// TutorialStep_One.
class RecordingTutorialDialog : public KvTutorialDialog {
 public:
  void ShowHintButtonHint() override { g_calls.push_back("hint button hint"); }
};

// Overwrites the whole reward list, so a bundle holds exactly one reward and the wallet change can
// be read off directly.
void SetBundle(RewardableItem& bundle, RewardableItem::OneReward::ItemType kind, int amount) {
  RewardableItem::OneReward r;
  r.itemType = kind;
  r.amount = amount;
  bundle.rewards = {r};
}

// The tutorial on/off buttons and their blocker, as "enable disable blocker" (the shown ones).
std::string TutorialButtons(const GameplayScreen& s) {
  // The button words end in a space and come in a fixed order, which gives "disable blocker" for
  // the usual state, "blocker" when only the blocker is left and an empty text when nothing is
  // shown.
  std::string out;
  if (s.enableTutorialButton->activeSelf()) out += "enable ";
  if (s.disableTutorialButton->activeSelf()) out += "disable ";
  if (s.enableDisableTutorialButtonBlocker->activeSelf()) out += "blocker";
  return out;
}

// The screen's objects, made in code; the screen itself is made inactive and switched on by the
// test.
GameplayScreen* MakeScreen(engine::Scene& scene) {
  // The root stays inactive while the references are filled in, so OnEnable does not run on a
  // half-built screen. The settings and coin-balance buttons are left unset.
  engine::SceneObject* root = scene.CreateInactiveObject("Gameplay");
  auto* s = root->AddComponent<GameplayScreen>();
  auto child = [&](const char* name) { return scene.CreateObject(name, root); };
  s->helpButton = child("Help");
  s->helpButton->AddComponent<engine::Button>();
  s->exitZoomZoneButton = child("Exit zone")->AddComponent<engine::Button>();
  s->blackPanelSkipMini = child("Black panel");
  s->specialOfferButton = child("Offer");
  s->specialOfferButtonBlocker = child("Offer blocker");
  s->enableTutorialButton = child("Tutorial on");
  s->disableTutorialButton = child("Tutorial off");
  s->enableDisableTutorialButtonBlocker = child("Tutorial blocker");
  return s;
}

class GameplayScreenTest : public ShellFixture {
 protected:
  GameplayScreenTest() {
    // The static switches keep their values from one test to the next, so each test starts from
    // known ones: tutorial on, its buttons allowed, no minigame waiting.
    g_calls.clear();
    GameplayScreen::skipOnEnable = false;
    Constants::tutorialEnabled = true;
    Constants::tutorialEnableDisableButtonEnabled = true;
    Hub();
    auto bridge = std::make_unique<engine::ScriptedHostBridge>();
    // The raw pointer is taken before ownership moves to the host; the tests use it to script
    // notifications and count calls.
    host = bridge.get();
    engine::Host::SetBridge(std::move(bridge));
    // These balances are the "10 coins 0 hints 0 skips" that the reward tests start from.
    wallet.coinsBalance = 10;
    wallet.hintsBalance = 0;
    wallet.skipsBalance = 0;
    economy = CreateWith<EconomyManager>("Economy");
    economy->inventory = &wallet;
    loader = CreateWith<LevelManager>("Loader");
    // The level name satisfies the fourth-tutorial-level check, so the zone hooks are live unless
    // a test changes the name.
    loader->singleLevel = Level("Office_T04_01");
    tutorial = CreateWith<RecordingTutorialControl>("Tutorial");
    screen = MakeScreen(scene());
    // The help dialog's entries by position (1 unused).
    engine::SceneObject* help = scene().CreateInactiveObject("Help dialog");
    helpDialog = help->AddComponent<HelpDialog>();
    // The position in this list is what matters to the help dialog; "-" merely fills the unused
    // place so that the later entries keep their indexes.
    for (const char* name : {"hint", "-", "no hint", "skip", "no skip", "skip minigame", "no skip minigame"})
      helpDialog->helpButtons.emplace_back(Create(name, help));
    helpDialog->inventory = &wallet;
    screen->helpDialog = helpDialog;
  }
  // The static references point at bundles owned by a test, so they are cleared instead of being
  // left for the next test to find.
  ~GameplayScreenTest() override {
    Constants::tutorialEnabled = true;
    Constants::purchasableItemStatic.reset();
    Constants::rewardableItemStatic.reset();
    GameplayScreen::skipOnEnable = false;
  }

  // Tests call this after their own setup, since OnEnable reads the offers, the level order and
  // the preferences at that moment.
  void Enable() {
    screen->gameObject().SetActive(true);
    Step();
  }
  // Joins the active entries in list order, for example "no hint, skip", and leaves out the
  // filler.
  std::string HelpEntries() const {
    std::string out;
    for (const auto& o : helpDialog->helpButtons)
      if (o->activeSelf() && o->name() != "-") out += (out.empty() ? "" : ", ") + o->name();
    return out;
  }
  // One full pause and return. The screen reacts only to the second half, so each call makes one
  // request for a clicked notification.
  void Resume() {
    engine().SetPaused(true);
    engine().SetPaused(false);
  }

  engine::ScriptedHostBridge* host = nullptr;
  // Held by value and shared by the economy and the help dialog, so a granted reward or a spent
  // skip can be read here directly.
  Economy::Inventory::UserInventory wallet;
  EconomyManager* economy = nullptr;
  LevelManager* loader = nullptr;
  RecordingTutorialControl* tutorial = nullptr;
  GameplayScreen* screen = nullptr;
  HelpDialog* helpDialog = nullptr;
};

// Covers the choice of help entries for both modes, then the pending minigame request and the help
// button's visibility.
TEST_F(GameplayScreenTest, MinigameHooksPutTheHelpDialogInMinigameOrRoomMode) {
  Enable();
  struct Case {
    bool minigame;
    int hints, skips;
    const char* entries;
  };
  // In minigame mode only the skip balance matters: 3 hints and 1 skip give "skip minigame" alone.
  // In room mode the hint and the skip entry follow their own balances independently.
  const Case cases[] = {
      {true, 0, 0, "no skip minigame"},
      {true, 3, 1, "skip minigame"},
      {false, 0, 0, "no hint, no skip"},
      {false, 2, 0, "hint, no skip"},
      {false, 0, 4, "no hint, skip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.minigame ? "minigame" : "room") + " " + std::to_string(c.hints) + "/" +
                 std::to_string(c.skips));
    wallet.hintsBalance = c.hints;
    wallet.skipsBalance = c.skips;
    if (c.minigame)
      screen->MiniGameOpen();
    else
      screen->MiniGameClose();
    EXPECT_EQ(HelpEntries(), c.entries);
    EXPECT_EQ(helpDialog->isMiniGameShown, c.minigame);
  }

  // A minigame that became active while no screen was enabled: the next enabling enters minigame
  // mode once.
  screen->gameObject().SetActive(false);
  // The last row left the dialog in room mode, so "skip minigame" below can only come from
  // OnEnable taking up the request. The flag must also be cleared by then.
  wallet.skipsBalance = 1;
  GameplayScreen::skipOnEnable = true;
  screen->gameObject().SetActive(true);
  EXPECT_FALSE(GameplayScreen::skipOnEnable);
  EXPECT_EQ(HelpEntries(), "skip minigame");

  // The open help dialog hides the screen's help button.
  helpDialog->gameObject().SetActive(true);
  EXPECT_FALSE(screen->helpButton->activeSelf());
  helpDialog->gameObject().SetActive(false);
  EXPECT_TRUE(screen->helpButton->activeSelf());
}

// Each row opens and closes one zone and compares both the recorded hooks and the tutorial
// buttons.
TEST_F(GameplayScreenTest, TutorialZoneHooksActOnlyForThePaperAndKeypadZonesOfTheFourthTutorialLevel) {
  Enable();
  ASSERT_EQ(TutorialButtons(*screen), "disable blocker");
  struct Case {
    const char* level;
    const char* zone;
    std::vector<std::string> calls;
    const char* buttonsWhileOpen;
  };
  // The rows separate the two kinds of matching. Zone ids ignore case but must be complete, so
  // "zz_keypad" counts and "ZZ_Keypad2" does not. The level name may carry a suffix, so
  // "Office_T04_01_remote" still counts.
  const Case cases[] = {
      {"Office_T04_01", "crumbled_paper_item", {"opened paper", "closed paper"}, ""},
      {"Office_T04_01", "CRUMBLED_Paper_Item", {"opened paper", "closed paper"}, ""},
      {"Office_T04_01", "zz_keypad", {"opened keypad", "closed keypad"}, ""},
      {"Office_T04_01_remote", "ZZ_Keypad", {"opened keypad", "closed keypad"}, ""},
      {"Office_T04_01", "ZZ_Keypad2", {}, "disable blocker"},
      {"Office_T3_01", "ZZ_Keypad", {}, "disable blocker"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " " + c.zone);
    loader->singleLevel->levelName = c.level;
    screen->OpeningZoomZone(c.zone);
    // Matching zones hide both buttons and the blocker while open; for other zones the buttons
    // stay as they were.
    EXPECT_EQ(TutorialButtons(*screen), c.buttonsWhileOpen);
    screen->ClosingZoomZone(c.zone);
    // The tutorial is still enabled, so the setup run on closing brings back the off button and
    // the blocker.
    EXPECT_EQ(TutorialButtons(*screen), "disable blocker");
    EXPECT_EQ(g_calls, c.calls);
    // Emptied per row, otherwise the next row would be compared with the calls of earlier ones
    // too.
    g_calls.clear();
  }
}

// Starts with the visibility rule as a table, then covers the delayed setup, the level-done dialog
// and the two click handlers.
TEST_F(GameplayScreenTest, TheTutorialOnOffButtonsAreOfferedOnTheFirstFourLevelsUntilTheTutorialIsDone) {
  auto* order = CreateWith<LevelOrder>("Order");
  order->SetEnabled(false);
  struct Case {
    bool switchOn;
    int started;
    bool completed;
    bool tutorialOn;
    const char* shown;
  };
  // Indexes 3 and 4 sit on either side of the limit. The remaining rows each break one other
  // condition, the completed key or the global switch, with index 0 that would pass.
  const Case cases[] = {
      {true, 0, false, true, "disable blocker"},  {true, 3, false, false, "enable blocker"},
      {true, 4, false, true, ""},                 {true, 0, true, true, ""},
      {false, 0, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.started) + (c.completed ? " completed" : "") + (c.switchOn ? "" : " switch off"));
    Constants::tutorialEnableDisableButtonEnabled = c.switchOn;
    order->startedLevelIndex = c.started;
    if (c.completed)
      Preferences::SetString("TutorialCompleted", "aaa");
    else
      Preferences::DeleteKey("TutorialCompleted");
    Constants::tutorialEnabled = c.tutorialOn;
    // Called directly while the screen is still inactive, so the rows test the rule without
    // OnEnable taking part.
    screen->SetupEnableDisableTutorialButtons();
    EXPECT_EQ(TutorialButtons(*screen), c.shown);
  }

  // A level start sets them up 0.2 s later; the level-done dialog hides the buttons but not their
  // blocker.
  Constants::tutorialEnableDisableButtonEnabled = true;
  // Index 1 with no completion key meets the conditions again after the last table row.
  order->startedLevelIndex = 1;
  Preferences::DeleteKey("TutorialCompleted");
  Constants::tutorialEnabled = true;
  Enable();
  // Enabling has already shown the buttons, so they are hidden first; whatever appears later must
  // come from the delayed call.
  screen->DisableBothEnableDisableTutButtons();
  screen->LevelStarting();
  // At 0.15 s the 0.2 s delay has not run out. The further 0.1 s brings the total to 0.25 s, past
  // the delay.
  RunFor(0.15);
  EXPECT_EQ(TutorialButtons(*screen), "");
  RunFor(0.1);
  EXPECT_EQ(TutorialButtons(*screen), "disable blocker");
  ui->showDialog.Invoke(DialogIDs::LevelDone);
  EXPECT_EQ(TutorialButtons(*screen), "blocker");

  // The buttons switch the tutorial and tell the tutorial about it.
  std::vector<bool> toggles;
  // Records the event's argument in order, so off followed by on must arrive as false, true.
  ui->toggleTutorialEvent.AddListener([&](bool on) { toggles.push_back(on); });
  screen->DisableTutorialButtonClicked();
  EXPECT_FALSE(Constants::tutorialEnabled);
  // The level-done dialog had hidden both buttons; the click runs the setup again and the on
  // button appears beside the blocker.
  EXPECT_EQ(TutorialButtons(*screen), "enable blocker");
  screen->EnableTutorialButtonClicked();
  EXPECT_TRUE(Constants::tutorialEnabled);
  EXPECT_THAT(toggles, ElementsAre(false, true));
  EXPECT_TRUE(log.Contains("DISABLE TUTORIAL BUTTON CLICKED"));
  EXPECT_TRUE(log.Contains("ENABLE TUTORIAL BUTTON CLICKED"));
}

// Uses the two saved counters to move the button between owed and not owed while the pack stays
// active.
TEST_F(GameplayScreenTest, TheSpecialOfferButtonShowsOnlyWhileAnActivatedOfferDialogIsStillOwed) {
  auto* offers = CreateWith<SpecialOfferController>("Offers");
  Economy::Items::SpecialOfferItem pack;
  pack.active = true;
  offers->standard_pack = &pack;
  // Two offers activated and two dialogs shown: 2 is not below 2, so an active pack alone does not
  // show the button.
  Preferences::SetInt(SpecialOfferController::kOffersActivatedKey, 2);
  Preferences::SetInt(SpecialOfferController::kOfferDialogsShownKey, 2);
  screen->specialOfferButton->SetActive(false);
  Enable();
  EXPECT_FALSE(screen->specialOfferButton->activeSelf());
  EXPECT_FALSE(screen->specialOfferButtonBlocker->activeSelf());

  // Now 1 is below 2. The counter is read only when the button is asked for, so the screen is
  // switched off and on to run OnEnable again.
  Preferences::SetInt(SpecialOfferController::kOfferDialogsShownKey, 1);
  screen->gameObject().SetActive(false);
  screen->gameObject().SetActive(true);
  EXPECT_TRUE(screen->specialOfferButton->activeSelf());
  EXPECT_TRUE(screen->specialOfferButtonBlocker->activeSelf());
  // Throws away events from the setup, so the check below sees just what the click caused.
  TakeDialogEvents();
  screen->SpecialOfferButtonClicked();
  EXPECT_FALSE(screen->specialOfferButton->activeSelf());
  EXPECT_EQ(offers->specialOfferOrigin, SpecialOfferController::SpecialOfferOrigin::GamePlay);
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("show SpecialOfferDialog"));

  // The click did not change the counters, so one dialog is still owed and the button can be shown
  // again before disabling takes it away.
  screen->ActivateSpecialOfferButton(true);
  screen->gameObject().SetActive(false);  // disabling hides it
  EXPECT_FALSE(screen->specialOfferButton->activeSelf());
}

// Moves the tutorial through its stages and presses the real button, so the test covers adding the
// listener, replacing it and removing it.
TEST_F(GameplayScreenTest, TheHelpButtonCarriesTheTutorialActionOnlyInHelpStageOne) {
  auto* tutorialDialog = CreateWith<RecordingTutorialDialog>("Tutorial dialog");
  Enable();
  auto* help = screen->helpButton->GetComponent<engine::Button>();
  tutorialDialog->SetTutorialUiStep(1);
  // A second pass through stage 1 must replace the listener instead of adding another; two
  // listeners would make the press record two hints.
  tutorialDialog->SetTutorialUiStep(1);  // still one action
  help->Press();
  EXPECT_THAT(g_calls, ElementsAre("hint button hint"));
  EXPECT_EQ(log.Count("TUTORIAL STEP ONE"), 1);
  g_calls.clear();
  // Leaving stage 1 removes the listener, so the press reaches nothing.
  tutorialDialog->SetTutorialUiStep(2);
  help->Press();
  EXPECT_THAT(g_calls, IsEmpty());
  // One update for each of the three SetTutorialUiStep calls, including the repeated one.
  EXPECT_EQ(log.Count("UPDATE HELP BUTTON"), 3);
}

// Also covers an unset exit button, which the setter has to pass over without a crash.
TEST_F(GameplayScreenTest, TheExitButtonAndTheSkipPanelFollowTheirSetters) {
  Enable();
  screen->SetZoomZoneExitButtonInteractableState(false);
  EXPECT_FALSE(screen->exitZoomZoneButton->interactable);
  screen->SetZoomZoneExitButtonInteractableState(true);
  EXPECT_TRUE(screen->exitZoomZoneButton->interactable);
  screen->exitZoomZoneButton.reset();
  screen->SetZoomZoneExitButtonInteractableState(false);  // nothing to set
  screen->SetBlackPanelSkipMini(true);
  EXPECT_TRUE(screen->blackPanelSkipMini->activeSelf());
  screen->SetBlackPanelSkipMini(false);
  EXPECT_FALSE(screen->blackPanelSkipMini->activeSelf());
  EXPECT_EQ(log.Count("SetBlackPanelSkipMini"), 2);
}

// Follows a watched video from the screen through the hint manager to the listeners, first without
// and then with a current minigame.
TEST_F(GameplayScreenTest, TheWatchedSkipVideoSpendsASkipAndSkipsTheCurrentMinigame) {
  engine::SceneObject* level = Create("Level");
  auto* reactions = level->AddComponent<ReactionController>();
  auto* bus = level->AddComponent<Interfaces::Interactable::InteractableObjectEvents>();
  // This local name hides the fixture's `host`; in this test it means the minigame controller, not
  // the platform bridge.
  auto* host = CreateWith<MinigameController>("Minigames");
  CreateWith<HintManager>("Hints");
  CreateWith<InputManager>("Input");
  // The reaction, the skip event and the puzzle input all write to the same list, which makes
  // their relative order testable.
  reactions->hint.AddListener([](std::string id, ReactionObject::CompletionType) { g_calls.push_back("reaction " + id); });
  bus->skipMinigame.AddListener([](Interfaces::Interactable::InteractableObject* o) {
    g_calls.push_back("skip " + (o ? o->GetInteractableName() : std::string("none")));
  });
  Enable();
  wallet.skipsBalance = 2;

  // No current minigame: only the dark panel goes off.
  screen->SetBlackPanelSkipMini(true);
  // With no minigame set, the skip costs nothing: the balance stays at 2 and no listener hears
  // anything.
  screen->VideoWatchedForSkip();
  EXPECT_FALSE(screen->blackPanelSkipMini->activeSelf());
  EXPECT_EQ(wallet.skipsBalance, 2);
  EXPECT_THAT(g_calls, IsEmpty());

  // Built inactive so that its components are all in place before it is switched on and becomes
  // the current minigame.
  engine::SceneObject* safe = scene().CreateInactiveObject("Safe");
  safe->AddComponent<Interfaces::Interactable::InteractableCollection>()->interactableName = "Safe";
  auto* marker = safe->AddComponent<MinigameObject>();
  safe->AddComponent<SkipListeningPuzzle>();
  safe->GetComponent<Interfaces::Interactable::InteractableCollection>()->GetInteractables();
  safe->SetActive(true);
  host->SetMinigame(marker);
  screen->SetBlackPanelSkipMini(true);
  screen->VideoWatchedForSkip();
  EXPECT_FALSE(screen->blackPanelSkipMini->activeSelf());
  // One skip is spent, from 2 to 1, and it is counted under numberOfSkipsOnLevel, not under the
  // minigame counter.
  EXPECT_EQ(wallet.skipsBalance, 1);
  EXPECT_EQ(economy->numberOfSkipsOnLevel, 1);
  EXPECT_EQ(economy->numberOfMinigameSkipsOnLevel, 0);
  // The order is part of the expectation: the reaction first, then the event with the skipped
  // object, then the puzzle's own input controller.
  EXPECT_THAT(g_calls, ElementsAre("reaction MiniGame Skipped", "skip Safe", "input skip Safe"));
  screen->WatchVideoForMiniSkip();  // no effect
  EXPECT_EQ(wallet.skipsBalance, 1);
}

// ---- notification rewards ----

class NotificationRewardTest : public GameplayScreenTest {
 protected:
  // The bundles differ in kind or amount, so the wallet text alone tells which one was granted:
  // 100 coins, 3 hints, 50 coins, 1 skip or 1 hint.
  NotificationRewardTest() {
    using Kind = RewardableItem::OneReward::ItemType;
    SetBundle(churn1, Kind::Coins, 100);
    SetBundle(churn2, Kind::Hints, 3);
    SetBundle(freeCoins, Kind::Coins, 50);
    SetBundle(motivation, Kind::Skips, 1);
    SetBundle(freeHints, Kind::Hints, 1);
    screen->churnReward1 = &churn1;
    screen->churnReward2 = &churn2;
    screen->freeCoinsReward1 = &freeCoins;
    screen->motivationReward1 = &motivation;
    screen->freeHintsReward1 = &freeHints;
    // The screen must be enabled for the chain to work, because CloseDialog is heard only while
    // its listener is attached.
    Enable();
    TakeDialogEvents();
  }
  // The reward dialog the last reward opened is closed by the player.
  void CloseRewardDialog() { ui->closeDialog.Invoke(DialogIDs::SuccessfulPurchaseDialog); }
  std::string Wallet() const {
    return std::to_string(wallet.coinsBalance) + " coins " + std::to_string(wallet.hintsBalance) + " hints " +
           std::to_string(wallet.skipsBalance) + " skips";
  }

  // The screen refers to these members, and tests compare their addresses with the static reward
  // reference.
  RewardableItem churn1, churn2, freeCoins, motivation, freeHints;
};

// Follows a two-token text through its whole chain, with a check of wallet, stored text and dialog
// events after each step.
TEST_F(NotificationRewardTest, AChurnTextFollowedByFreeCoinsGrantsBothOneAfterTheOtherBehindTheirDialogs) {
  // Choice 3 selects the second churn bundle, hence 3 hints and not 100 coins. Afterwards the
  // saved choice is back at 1.
  Preferences::SetInt("churn_notif_reward", 3);
  screen->RewardedNotificationClicked("churn_notif_1free_coins_notif_1");
  EXPECT_EQ(Wallet(), "10 coins 3 hints 0 skips");
  EXPECT_EQ(Constants::rewardableItemStatic.get(), &churn2);
  EXPECT_EQ(Preferences::GetInt("churn_notif_reward"), 1);
  EXPECT_EQ(Preferences::GetString("RewardNotifClicked"), "free_coins_notif_1");
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("show SuccessfulPurchaseDialog"));

  CloseRewardDialog();
  // The stored rest is rewarded as the first dialog closes: 10 + 50 = 60 coins.
  EXPECT_EQ(Wallet(), "60 coins 3 hints 0 skips");
  EXPECT_EQ(Constants::rewardableItemStatic.get(), &freeCoins);
  EXPECT_EQ(Preferences::GetString("RewardNotifClicked"), "");
  // The close event comes first because the next reward is granted in reaction to it, and that
  // opens the dialog again.
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close SuccessfulPurchaseDialog", "show SuccessfulPurchaseDialog"));

  // The stored text is now empty. This pass still runs, finds no token, opens no dialog and turns
  // serial_rewards off.
  CloseRewardDialog();
  EXPECT_EQ(Wallet(), "60 coins 3 hints 0 skips");
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close SuccessfulPurchaseDialog"));
  EXPECT_FALSE(screen->serial_rewards);
}

// The text names free hints first, yet the skip of the motivation bundle arrives first, because
// the token table sets the order.
TEST_F(NotificationRewardTest, TokensAreRewardedInTheirOrderAndAFreeHintsRewardEndsTheChain) {
  screen->RewardedNotificationClicked("free_hints_notif_1motivation_notif_1");
  EXPECT_EQ(Wallet(), "10 coins 0 hints 1 skips");
  EXPECT_TRUE(screen->serial_rewards);
  // This pass rewards the remaining free hints. That entry is not serial, so the chain is over as
  // soon as its dialog opens.
  CloseRewardDialog();
  EXPECT_EQ(Wallet(), "10 coins 1 hints 1 skips");
  EXPECT_FALSE(screen->serial_rewards);
  // A valid token is stored on purpose: closing the dialog must ignore it while serial_rewards is
  // false.
  Preferences::SetString("RewardNotifClicked", "free_coins_notif_1");  // whatever is stored now
  CloseRewardDialog();
  EXPECT_EQ(Wallet(), "10 coins 1 hints 1 skips");
}

TEST_F(NotificationRewardTest, ShortTextsUnknownTokensAndAnUnknownChurnChoiceGrantNothing) {
  // Both texts are below the two-character minimum, so the resume drops them before any token is
  // looked for.
  for (const char* text : {"", "x"}) {
    host->notificationClicked = text;
    Resume();
  }
  // Long enough but without a known token: no reward and no dialog.
  screen->RewardedNotificationClicked("daily_reminder");
  EXPECT_EQ(Wallet(), "10 coins 0 hints 0 skips");
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());
  // The message is logged when the notification is fetched, so the two resumes count and the
  // direct call does not.
  EXPECT_EQ(log.Count("<color=red>UHVATI KLINUTE NOTIFIKACIJE</color>"), 2);

  // A churn choice other than 1 or 3 grants nothing, but the dialog still opens.
  Preferences::SetInt("churn_notif_reward", 2);
  screen->RewardedNotificationClicked("churn_notif_1");
  EXPECT_EQ(Wallet(), "10 coins 0 hints 0 skips");
  // The unusable choice 2 is replaced by 1 all the same, so it affects one notification only.
  EXPECT_EQ(Preferences::GetInt("churn_notif_reward"), 1);
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("show SuccessfulPurchaseDialog"));
}

// Separates the one trigger, returning from a pause, from regaining focus and from enabling the
// screen.
TEST_F(NotificationRewardTest, ANotificationIsRewardedOnceOnTheResumeItOpenedTheAppWith) {
  host->notificationClicked = "free_coins_notif_1";
  engine().SetFocused(false);
  engine().SetFocused(true);  // focus alone does not check
  screen->gameObject().SetActive(false);
  screen->gameObject().SetActive(true);  // nor does enabling the screen
  // The waiting text has not been fetched yet, so it is still there for the first real resume.
  EXPECT_EQ(host->CountCalls("GetNotificationClicked"), 0);
  Resume();
  EXPECT_EQ(Wallet(), "60 coins 0 hints 0 skips");
  Resume();
  Resume();
  // All three resumes ask the host, but the text was handed out the first time, so only 50 coins
  // are added: 10 to 60.
  EXPECT_EQ(host->CountCalls("GetNotificationClicked"), 3);
  EXPECT_EQ(Wallet(), "60 coins 0 hints 0 skips");
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("show SuccessfulPurchaseDialog"));

  // A failing host call grants nothing and is logged.
  host->failing.insert("GetNotificationClicked");
  // A rewardable text is set again, so the unchanged 60 coins are due to the failing call and not
  // to an empty answer.
  host->notificationClicked = "free_coins_notif_1";
  Resume();
  EXPECT_EQ(Wallet(), "60 coins 0 hints 0 skips");
  EXPECT_GE(log.ErrorCount(), 1);
}

// Shows that an interrupted chain is not lost: the rest of the text is in the preferences and
// serial_rewards stays set while the screen is off.
TEST_F(NotificationRewardTest, TheChainWaitsForTheScreen) {
  screen->RewardedNotificationClicked("churn_notif_1free_coins_notif_1");
  // No churn choice was saved, so the default 1 applies and the first bundle adds 100 coins to the
  // initial 10.
  EXPECT_EQ(Wallet(), "110 coins 0 hints 0 skips");
  screen->gameObject().SetActive(false);
  CloseRewardDialog();  // not heard while the screen is off
  EXPECT_EQ(Wallet(), "110 coins 0 hints 0 skips");
  screen->gameObject().SetActive(true);
  // The listener is back, so this close picks up the stored free-coins token: 110 + 50 = 160.
  CloseRewardDialog();
  EXPECT_EQ(Wallet(), "160 coins 0 hints 0 skips");
}

// ---- the zone controller calls the zone hooks ----

class ScreenZoneTest : public level_testing::ZoneFixture {
 protected:
  // Sets up its own level, tutorial double and screen, because this fixture does not derive from
  // GameplayScreenTest.
  ScreenZoneTest() {
    g_calls.clear();
    level.levelName = "Office_T04_01";
    loader->singleLevel = &level;
    CreateWith<RecordingTutorialControl>("Tutorial");
    screen = MakeScreen(scene());
    screen->gameObject().SetActive(true);
    // The two zones carry the ids the screen reacts to; the keypad id is in lower case, so the
    // case-insensitive match is used here too.
    MakeZone("zz_keypad");
    MakeZone("crumbled_paper_item");
    RunFrames(2);
  }
  ~ScreenZoneTest() override { Constants::tutorialEnabled = true; }

  SingleLevel level;
  GameplayScreen* screen = nullptr;
};

// Opens the paper zone on top of the keypad zone, so the closing hooks have to arrive in reverse
// order.
TEST_F(ScreenZoneTest, OpeningAndClosingZonesByIdTellTheScreen) {
  ASSERT_EQ(TutorialButtons(*screen), "disable blocker");
  zones->FindZoomZoneAndOpen("zz_keypad", {}, false);
  EXPECT_THAT(g_calls, ElementsAre("opened keypad"));
  EXPECT_EQ(TutorialButtons(*screen), "");
  Settle();
  zones->FindZoomZoneAndOpen("crumbled_paper_item", {}, false);
  Settle();
  zones->CloseLastZoomZone(true);
  // The hook is recorded before Settle runs, so the screen hears of a closing zone when the
  // closing begins.
  EXPECT_THAT(g_calls, ElementsAre("opened keypad", "opened paper", "closed paper"));
  // The buttons return although the keypad zone is still open beneath, because closing either zone
  // runs the setup again.
  EXPECT_EQ(TutorialButtons(*screen), "disable blocker");
  Settle();
  zones->CloseLastZoomZone(true);
  Settle();
  EXPECT_THAT(g_calls, ElementsAre("opened keypad", "opened paper", "closed paper", "closed keypad"));
  EXPECT_EQ(OpenIds(), "");
}

}  // namespace
}  // namespace shell_testing
