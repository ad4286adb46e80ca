/*
 * Drives the help dialog the way the game does, through the UIManager events, the gameplay
 * screen's minigame hook and the wallet, and checks what it shows. The fixture builds the scene; a
 * test then sets balances, level and tutorial, calls Begin, and only then opens the dialog.
 * Results are read back as entry names, badge looks and the recorded tutorial calls. The last test
 * also runs a real minigame through its host to see a paid skip end it.
 */
#include "guidance/help_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/data/preferences.h"
#include "engine/ui/button.h"
#include "guidance/help_dialog_button_fix.h"
#include "guidance/hint_test_fixture.h"
#include "guidance/kv_tutorial_control.h"
#include "guidance/kv_tutorial_dialog.h"
#include "level/minigame/mini_game_input_controller.h"
#include "level/minigame/minigame_object.h"
#include "shell/constants.h"
#include "shell/dialog_instance.h"
#include "shell/gameplay_screen.h"
#include "shell/ui_manager.h"

namespace guidance_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Fix = HelpDialogButtonFix;

// The tutorial dialog's hooks, recorded.
class RecordingTutorialDialog : public KvTutorialDialog {
 public:
  // One list for both hooks, so a case checks their order too: "event 3" has to come before "hide
  // hand".
  std::vector<std::string> calls;
  void HideTutorialHand() override { calls.push_back("hide hand"); }
  void InvokeTutorialEvent(int index) override { calls.push_back("event " + std::to_string(index)); }
};

// The help screen as the scene authors it: its dialog on the hub, the seven entries by position,
// badges on the hint and skip buttons, and the close panel; the gameplay screen with its help
// button.
class HelpDialogTest : public HintFixture {
 public:
  HelpDialogTest() {
    ui = CreateWith<UIManager>("UIManager");
    screenObject = Create("Help screen");
    screenObject->AddComponent<DialogInstance>()->dialogInstanceId = DialogIDs::HelpDialog;
    screenObject->GetComponent<DialogInstance>()->playAnimation = false;
    engine::SceneObject* content = Create("Content", Create("Frame", screenObject));
    // The content starts inactive, so the dialog component is added in its closed state and Open
    // has something to switch on.
    content->SetActive(false);
    help = content->AddComponent<HelpDialog>();
    help->inventory = &wallet;
    // The creation order gives the positions that HelpDialog works by: "Hint" becomes 0, "Skip" 3
    // and "Minigame skip missing" 6. Reordering the names would make Shown report the wrong
    // entries.
    for (const char* name :
         {"Hint", "Unused", "Hint missing", "Skip", "Skip missing", "Minigame skip", "Minigame skip missing"})
      help->helpButtons.emplace_back(Create(name, content));
    help->helpButtons[1]->SetActive(false);  // the refreshes leave position 1 alone
    help->hintButtonTutorial = Badged(help->helpButtons[0].get(), Fix::HelpDialogButtonType::HintButton);
    help->skipButtonTutorial = Badged(help->helpButtons[3].get(), Fix::HelpDialogButtonType::SkipButton);
    engine::SceneObject* close = Create("Close", content);
    // Hidden at first, so that finding it active after Open shows that the refresh turned it on.
    close->SetActive(false);
    help->closePanel = close->AddComponent<engine::Button>();

    engine::SceneObject* screenContent = Create("Gameplay");
    gameplay = screenContent->AddComponent<GameplayScreen>();
    gameplay->helpDialog = help;
    gameplay->helpButton = Create("Help button", screenContent);
  }

  // Puts the badge component and the button on the same entry object, since each finds the other
  // through GetComponent. The returned button is what the dialog holds and what Look starts from.
  static engine::Button* Badged(engine::SceneObject* entry, Fix::HelpDialogButtonType type) {
    auto* fix = entry->AddComponent<Fix>();
    fix->buttonType = type;
    fix->BalanceHolder = entry->scene().CreateObject("Price", entry);
    fix->FreeHolder = entry->scene().CreateObject("Free", entry);
    return entry->AddComponent<engine::Button>();
  }
  void Open() {
    ui->showDialog.Invoke(DialogIDs::HelpDialog);
    Step();
  }
  void Close() {
    ui->closeDialog.Invoke(DialogIDs::HelpDialog);
    Step();
  }
  // The entries shown, by name.
  std::vector<std::string> Shown() const {
    // Reads each entry's own flag and not that of its parents, so the list still tells the last
    // refresh after the dialog has closed. Names come in position order.
    std::vector<std::string> names;
    for (const auto& entry : help->helpButtons)
      if (entry->activeSelf()) names.push_back(entry->name());
    return names;
  }
  // A badged button's look: "usable"/"off", then its badge.
  static std::string Look(const engine::Ref<engine::Button>& button) {
    const Fix* fix = button->GetComponent<Fix>();
    // With both badges hidden the text is just "off" or "usable"; a hint button in its free look
    // gives "usable free".
    std::string look = button->interactable ? "usable" : "off";
    if (fix->BalanceHolder->activeSelf()) look += " price";
    if (fix->FreeHolder->activeSelf()) look += " free";
    return look;
  }

  UIManager* ui = nullptr;
  engine::SceneObject* screenObject = nullptr;
  HelpDialog* help = nullptr;
  GameplayScreen* gameplay = nullptr;
};

struct StateCase {
  const char* name;
  bool minigame;
  int paid, free, skips;
  int stage;  // the tutorial's help-button stage; -2: no tutorial dialog
  std::vector<std::string> shown;
  std::string hintLook, skipLook;
};
// Lets GoogleTest print the case name in a failure message instead of the raw bytes of the struct.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class HelpStateTest : public HelpDialogTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(HelpStateTest, TheEntriesFollowTheModeAndTheWalletAndTheButtonsTheTutorialStage) {
  const StateCase& c = GetParam();
  wallet.hintsBalance = c.paid;
  wallet.freeHintsBalance = c.free;
  wallet.skipsBalance = c.skips;
  // Stage -2 creates no tutorial dialog at all, which the help dialog has to treat as stage 0.
  if (c.stage != -2) CreateWith<KvTutorialDialog>("Tutorial dialog")->tutorialHelpStep = c.stage;
  Begin();
  // The hook arrives before the dialog has ever been opened, so Open must keep the minigame mode
  // and not fall back to the room.
  if (c.minigame) gameplay->MiniGameOpen();  // while the dialog is closed
  Open();
  EXPECT_EQ(Shown(), c.shown);
  EXPECT_EQ(Look(help->hintButtonTutorial), c.hintLook);
  EXPECT_EQ(Look(help->skipButtonTutorial), c.skipLook);
  EXPECT_EQ(help->isMiniGameShown, c.minigame);
}

// Entries and looks follow different values. In OnlyFreeHintsLeft the paid balance 0 shows "Hint
// missing" while the 2 free hints give the button its free look, and the skip button stays "usable
// price" with 0 skips because its look follows the tutorial stage alone. In the minigame cases the
// looks are still updated, although the hint and skip entries are hidden.
INSTANTIATE_TEST_SUITE_P(
    States, HelpStateTest,
    ::testing::Values(
        StateCase{"InTheRoom", false, 1, 0, 1, 0, {"Hint", "Skip"}, "usable price", "usable price"},
        StateCase{"OnlyFreeHintsLeft", false, 0, 2, 0, 0, {"Hint missing", "Skip missing"}, "usable free", "usable price"},
        StateCase{"LedToTheHintButton", false, 1, 1, 1, 1, {"Hint", "Skip"}, "usable free", "off"},
        StateCase{"HelpButtonsOff", false, 1, 0, 1, -1, {"Hint", "Skip"}, "off", "off"},
        StateCase{"WithoutATutorialDialog", false, 0, 0, 1, -2, {"Hint missing", "Skip"}, "usable price", "usable price"},
        StateCase{"InAMinigame", true, 0, 0, 2, 0, {"Minigame skip"}, "usable price", "usable price"},
        StateCase{"InAMinigameWithoutSkips", true, 1, 1, 0, -1, {"Minigame skip missing"}, "off", "off"}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(HelpDialogTest, OpenTheDialogFollowsTheWalletAndHidesTheHelpButton) {
  wallet.hintsBalance = 0;
  Begin();
  // Set by hand before opening, so the later check proves that Open cleared it.
  manager->hintButtonJustClicked = true;
  Open();
  EXPECT_FALSE(gameplay->helpButton->activeSelf());
  EXPECT_FALSE(manager->hintButtonJustClicked);
  EXPECT_TRUE(help->closePanel->gameObject().activeSelf());
  EXPECT_THAT(Shown(), ElementsAre("Hint missing", "Skip"));

  // A hint bought while it is open shows the hint entry at once.
  wallet.AddHints(1);
  Economy::EconomyManager::refreshInventory.Invoke();
  EXPECT_THAT(Shown(), ElementsAre("Hint", "Skip"));

  Close();
  EXPECT_TRUE(gameplay->helpButton->activeSelf());
  // Closed, it no longer follows the wallet.
  wallet.TryToSpendSkips(1);
  // One skip was just spent, so a dialog still listening would now show "Skip missing"; the
  // unchanged list proves that closing removed the listener.
  Economy::EconomyManager::refreshInventory.Invoke();
  EXPECT_THAT(Shown(), ElementsAre("Hint", "Skip"));
}

TEST_F(HelpDialogTest, ShortEntryListsAndUnknownStatesAreRefused) {
  Begin();
  // The enumeration has a fixed underlying type, so 7 is a valid value of it without being one of
  // its states.
  EXPECT_THROW(help->SetHintButton(HelpDialog::ButtonState(7), 0), std::out_of_range);
  // Five entries leave positions 0 to 4, so the minigame skip at 5 is out of range. The dialog was
  // never opened here, so the names listed below are simply the entries still active from their
  // creation.
  help->helpButtons.resize(5);
  EXPECT_THROW(help->MiniGameClose(), std::out_of_range);
  // The minigame skip comes first: the failure leaves the rest of the refresh undone.
  EXPECT_THAT(Shown(), ElementsAre("Hint", "Hint missing", "Skip", "Skip missing"));
}

struct TutorialHookCase {
  const char* name;
  const char* level;
  bool hintPressed, pencilPicked;
  std::vector<std::string> calls;
};
void PrintTo(const TutorialHookCase& c, std::ostream* os) { *os << c.name; }

class HelpTutorialHookTest : public HelpDialogTest, public ::testing::WithParamInterface<TutorialHookCase> {};

TEST_P(HelpTutorialHookTest, ClosingTheDialogOnTheFourthTutorialLevelTellsTheTutorial) {
  const TutorialHookCase& c = GetParam();
  level->levelName = c.level;
  loader->singleLevel = level.get();
  Constants::tutorialEnabled = true;
  engine::Preferences::SetInt("fourthTutorial", 0);
  auto* tutorial = CreateWith<KvTutorialControl>("Tutorial");
  tutorial->tutorialIndex = 6;
  tutorial->pencil_picked = c.pencilPicked;
  auto* dialog = CreateWith<RecordingTutorialDialog>("Tutorial dialog");
  // Gives the hint press in the pressed case a task and an object to point at.
  HintGroup(0, {Task({Click("Drawer", "")})});
  Target("Drawer", {0, 0, 0});
  Begin();
  Open();
  // The press must come after Open, because opening clears the hint press and an earlier one would
  // be forgotten by the time of Close.
  if (c.hintPressed) manager->HintButtonClicked();
  Close();
  EXPECT_EQ(dialog->calls, c.calls);
}

// An empty list means the tutorial hears nothing, either because the hint was pressed or because
// the level is not HelpDialog::kTutorialLevelFour. A picked pencil drops only the event: the hand
// is still hidden.
INSTANTIATE_TEST_SUITE_P(
    Closes, HelpTutorialHookTest,
    ::testing::Values(TutorialHookCase{"WithoutAHint", "Office_T04_01", false, false, {"event 3", "hide hand"}},
                      TutorialHookCase{"AfterTheHint", "Office_T04_01", true, false, {}},
                      TutorialHookCase{"WithThePencilPicked", "Office_T04_01", false, true, {"hide hand"}},
                      TutorialHookCase{"OnAnotherLevel", "Office_T3_01", false, false, {}}),
    [](const ::testing::TestParamInfo<TutorialHookCase>& info) { return std::string(info.param.name); });

// A minigame of the kind that finishes itself when told of a skip.
class SelfFinishingMinigame : public MiniGameInputController {
 public:
  // Finishes from inside the skip call, so the host has to cope with a minigame ending while it is
  // still being told of the skip. The MinigameObject must sit on the same object.
  void MiniGameSkipped(std::string /*id*/) override {
    MinigameController::instance->SetEndFinish(GetComponent<MinigameObject>());
  }
};

TEST_F(HelpDialogTest, APaidSkipOfAMinigameFinishesItThroughTheHost) {
  // Kept inactive until all its components are in place, then switched on.
  engine::SceneObject* safeObject = scene().CreateInactiveObject("Safe");
  safeObject->AddComponent<InteractableCollection>()->interactableName = "Safe";
  auto* safe = safeObject->AddComponent<MinigameObject>();
  safeObject->AddComponent<SelfFinishingMinigame>();
  safeObject->GetComponent<InteractableCollection>()->GetInteractables();
  safeObject->SetActive(true);
  // Two tasks wait on the same minigame, one for the skip and one for the completion, so the trail
  // shows whether a single press meets both.
  HintGroup(0, {Task({Cond(ConditionEvent::MiniGameSkipped, {"Safe"}, "safe skipped")}),
                Task({Cond(ConditionEvent::CompleteMiniGame, {"Safe"}, "safe solved")})});
  // The fixture gives this entry no button, so the test adds one and wires it to the manager's
  // skip.
  help->helpButtons[5]->AddComponent<engine::Button>()->onClick.AddListener([this] { manager->SkipMiniGameClicked(); });
  Begin();
  host->SetMinigame(safe);
  safe->EnableMiniGame();
  Open();
  ASSERT_THAT(Shown(), ElementsAre("Minigame skip"));

  help->helpButtons[5]->GetComponent<engine::Button>()->Press();
  // The order matters: the wallet pays first, leaving 0 skips as its last number, then the skip is
  // announced, and the completion comes last.
  EXPECT_THAT(TakeTrail(), ElementsAre("wallet 1/2/0", "reaction MiniGame Skipped", "reaction safe skipped",
                                       "reaction safe solved"));
  EXPECT_FALSE(host->IsMiniGameActive());
  // The host's finish returned the dialog to the room; the skip is spent.
  EXPECT_FALSE(help->isMiniGameShown);
  EXPECT_THAT(Shown(), ElementsAre("Hint", "Skip missing"));
}

}  // namespace
}  // namespace guidance_testing
