/*
 * Drives KvTutorialControl from step to step and checks what follows: the next step, hint presses,
 * the pointing hand, dialogs and log lines. The first group runs on the shared tutorial fixture;
 * the second builds a small scene of its own with recorders that note calls and their time. Delays
 * are played through with RunFor, and the Take helpers hand over what was recorded since they were
 * last called, so acting and taking must stay in order. The current step and the enabled flag are
 * static, so a value set in one case is still there in the next unless it is set again.
 */
#include "guidance/kv_tutorial_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/data/preferences.h"
#include "engine/testing/engine_fixture.h"
#include "guidance/tutorial_test_fixture.h"
#include "shell/single_level.h"
#include "shell/ui_manager.h"

namespace guidance_testing {
namespace {

using S = KvTutorialControl::TutorialSteps;
using Reason = HintManager::HintBlockReason;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TutorialControlTest : public TutorialFixture {};

// Each case puts currentStep at `from`, reports `done` and expects `next`. The reported step
// decides, not the current one: reporting level_01_step_03_lever while at the keypad moves back to
// level_01_step_04_door.
TEST_F(TutorialControlTest, EachCompletedStepSetsTheNextStep) {
  struct Case {
    const char* what;
    S from;  // currentStep before
    S done;
    std::function<void(KvTutorialControl&)> given;
    S next;
  };
  auto none = [](KvTutorialControl&) {};
  auto off = [](KvTutorialControl&) { Constants::tutorialEnabled = false; };
  std::vector<Case> cases;
  // For values 0 to 9 the next step is the value plus one. The later steps are listed by hand,
  // since several depend on a flag or lead backwards.
  for (int s = 0; s <= 9; ++s)
    cases.push_back({"a plain step", S(s), S(s), none, S(s + 1)});
  // With pencil_pickup or paper_pickup already set, a repeated pickup leaves the step at the
  // keypad. Opening the zone with the paper already straightened passes over step_06 to step_07.
  // Closing the zone leads back to step_05 until paper_zoom_zone_finished is set, and then on to
  // the keypad.
  const std::vector<Case> special = {
      {"level 3's door", S::level_03_step_04_door, S::level_03_step_04_door, none, S::level_04_step_01_dialog},
      {"level 3's door, tutorial off", S::level_03_step_04_door, S::level_03_step_04_door, off,
       S::level_04_step_02_help},
      {"level 4's bubble", S::level_04_step_01_dialog, S::level_04_step_01_dialog, none, S::level_04_step_02_help},
      {"help", S::level_04_step_02_help, S::level_04_step_02_help, none, S::level_04_step_03_pencil_pickup},
      {"the pencil", S::level_04_step_03_pencil_pickup, S::level_04_step_03_pencil_pickup, none,
       S::level_04_step_04_paper_pickup},
      {"the pencil again", S::level_04_step_09_keypad, S::level_04_step_03_pencil_pickup,
       [](KvTutorialControl& c) { c.pencil_pickup = true; }, S::level_04_step_09_keypad},
      {"the paper", S::level_04_step_04_paper_pickup, S::level_04_step_04_paper_pickup, none,
       S::level_04_step_05_paper_zoom_zone_open},
      {"the paper again", S::level_04_step_09_keypad, S::level_04_step_04_paper_pickup,
       [](KvTutorialControl& c) { c.paper_pickup = true; }, S::level_04_step_09_keypad},
      {"the paper's zone", S::level_04_step_05_paper_zoom_zone_open, S::level_04_step_05_paper_zoom_zone_open, none,
       S::level_04_step_06_paper_straightened},
      {"the paper's zone, straightened", S::level_04_step_05_paper_zoom_zone_open,
       S::level_04_step_05_paper_zoom_zone_open, [](KvTutorialControl& c) { c.paper_straightened = true; },
       S::level_04_step_07_pencil_use},
      {"straightened", S::level_04_step_06_paper_straightened, S::level_04_step_06_paper_straightened, none,
       S::level_04_step_07_pencil_use},
      {"the pencil used", S::level_04_step_07_pencil_use, S::level_04_step_07_pencil_use, none,
       S::level_04_step_08_close_zoom_zone},
      {"closed before the pencil", S::level_04_step_08_close_zoom_zone, S::level_04_step_08_close_zoom_zone, none,
       S::level_04_step_05_paper_zoom_zone_open},
      {"closed after the pencil", S::level_04_step_08_close_zoom_zone, S::level_04_step_08_close_zoom_zone,
       [](KvTutorialControl& c) { c.paper_zoom_zone_finished = true; }, S::level_04_step_09_keypad},
      {"the keypad", S::level_04_step_09_keypad, S::level_04_step_09_keypad, none, S::level_04_step_10_door},
      {"the door", S::level_04_step_10_door, S::level_04_step_10_door, none, S::finish},
      {"finish", S::finish, S::finish, none, S::finish},
      {"an earlier step again, wherever the tutorial is", S::level_04_step_09_keypad, S::level_01_step_03_lever,
       none, S::level_01_step_04_door},
  };
  cases.insert(cases.end(), special.begin(), special.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + engine::EnumName(c.done));
    // The cases share one control, and reporting a step can set these flags. Left over from one
    // case, they would change the next step of a later one.
    control->pencil_pickup = control->paper_pickup = control->paper_straightened = false;
    control->paper_zoom_zone_finished = control->fourth_level_dialog_skipped = false;
    Constants::tutorialEnabled = true;
    KvTutorialControl::currentStep = c.from;
    c.given(*control);
    log.Clear();
    control->TutorialStepDone(c.done);
    EXPECT_EQ(KvTutorialControl::currentStep, c.next);
    EXPECT_EQ(log.Count("<color=red>TUTORIAL STEP DONE CURRENT STEP NOW : " + engine::EnumName(c.next) + "</color>"),
              1);
  }
}

// Going through level 3's door with the tutorial off marks the level 4 bubble as skipped, which a
// later switch-on uses to go back to it.
TEST_F(TutorialControlTest, StepsTakenOnceSetTheirFlagsAndTheDoorLiftsTheHintBlocks) {
  control->TutorialStepDone(S::level_04_step_03_pencil_pickup);
  EXPECT_TRUE(control->pencil_pickup);
  EXPECT_TRUE(control->GetPickedPencil());
  Constants::tutorialEnabled = false;
  control->TutorialStepDone(S::level_03_step_04_door);
  EXPECT_TRUE(control->fourth_level_dialog_skipped);

  hints->StopAndHoldHint(Reason::Default);
  hints->StopAndHoldHint(Reason::TutorialDisabled);
  // The same reason is given twice, so nothing of it may remain after the door. The tutorial is
  // still off here, and the blocks are lifted all the same.
  hints->StopAndHoldHint(Reason::TutorialDisabled);
  control->TutorialStepDone(S::level_04_step_10_door);
  EXPECT_TRUE(hints->blockReasons.empty());
  EXPECT_TRUE(hints->IsHintEnabled());
}

// The integer overload counts steps from one: 1 reports the first step and 21 the last one before
// finish. 0, 22 and -1 leave the current step alone.
TEST_F(TutorialControlTest, TheNumberedFormCountsFromOne) {
  for (int n : {0, 22, -1}) {
    KvTutorialControl::currentStep = S::level_02_step_02_painting;
    control->TutorialStepDone(n);
    EXPECT_EQ(KvTutorialControl::currentStep, S::level_02_step_02_painting) << n;
  }
  control->TutorialStepDone(1);
  EXPECT_EQ(KvTutorialControl::currentStep, S::level_01_step_02_dialog_2);
  control->TutorialStepDone(21);
  EXPECT_EQ(KvTutorialControl::currentStep, S::finish);
  control->NextTutorialStep();
  EXPECT_EQ(KvTutorialControl::GetNextTutorialStep(), S::finish);
  EXPECT_EQ(KvTutorialControl::currentStep, S::finish);
}

// Once the paper is straightened the tutorial stands at step_07, and opening the zone keeps it
// there instead of moving to step_06, the usual successor. It also stops the hand and schedules
// the hint press.
TEST_F(TutorialControlTest, ThePaperOpenedAfterStraighteningPressesTheHintFiveSecondsLater) {
  KvTutorialControl::currentStep = S::level_04_step_06_paper_straightened;
  control->TutorialStepDone(S::level_04_step_06_paper_straightened);
  control->TutorialStepDone(S::level_04_step_05_paper_zoom_zone_open);
  EXPECT_EQ(KvTutorialControl::currentStep, S::level_04_step_07_pencil_use);
  EXPECT_THAT(TakeTrail(), ElementsAre("stop"));
  // 4.9 s is just short of the delay. Another 0.2 s makes 5.1 s and brings the first press; 5 s
  // more makes 10.1 s, past the second one at 10 s.
  RunFor(4.9);
  EXPECT_EQ(hints->presses, 0);
  RunFor(0.2);
  EXPECT_EQ(hints->presses, 1);
  RunFor(5);  // and on repeat
  EXPECT_EQ(hints->presses, 2);
}

// Switches the tutorial off and on at every step and checks what comes back: a press, the looping
// hand or neither. The step itself must not move.
TEST_F(TutorialControlTest, SwitchingTheTutorialBackOnResumesTheStepsHint) {
  struct Case {
    S step;
    std::string line;  // after "TOGGLE TUTORIAL ENABLED "
    int presses;
    std::vector<std::string> hand;
    bool blocksLifted;
  };
  // Bubble steps and finish have an empty line and bring nothing back. The logged number is the
  // step's place in this table up to STEP 11; the level 4 bubble takes no number, so help, in
  // thirteenth place, is STEP 12. From the zoom zone to the door the blocks are lifted, and STEP
  // 16 to STEP 18 do only that.
  const Case cases[] = {
      {S::level_01_step_01_dialog_1, "", 0, {}, false},
      {S::level_01_step_02_dialog_2, "", 0, {}, false},
      {S::level_01_step_03_lever, "STEP 3", 0, {"tap lever_01, loop"}, false},
      {S::level_01_step_04_door, "STEP 4", 0, {"tap Door, loop"}, false},
      {S::level_02_step_01_table, "STEP 5", 0, {"tap table_slide, loop"}, false},
      {S::level_02_step_02_painting, "STEP 6", 0, {"tap Door, loop"}, false},
      {S::level_02_step_03_door, "STEP 7", 0, {"tap Door, loop"}, false},
      {S::level_03_step_01_dialog, "", 0, {}, false},
      {S::level_03_step_02_crowbar_pickup, "STEP 9", 1, {}, false},
      {S::level_03_step_03_crowbar_use, "STEP 10", 1, {}, false},
      {S::level_03_step_04_door, "STEP 11", 0, {"tap Door, loop"}, false},
      {S::level_04_step_01_dialog, "", 0, {}, false},
      {S::level_04_step_02_help, "STEP 12", 0, {"tap Skip dummy, ui, loop"}, false},
      {S::level_04_step_03_pencil_pickup, "STEP 13", 1, {}, false},
      {S::level_04_step_04_paper_pickup, "STEP 14", 1, {}, false},
      {S::level_04_step_05_paper_zoom_zone_open, "STEP 15", 1, {"stop"}, true},
      {S::level_04_step_06_paper_straightened, "STEP 16", 0, {}, true},
      {S::level_04_step_07_pencil_use, "STEP 17", 0, {}, true},
      {S::level_04_step_08_close_zoom_zone, "STEP 18", 0, {}, true},
      {S::level_04_step_09_keypad, "STEP 19 keypad block reasons : BLOCK REASONS LIST : Default, TutorialDisabled,", 1,
       {}, true},
      {S::level_04_step_10_door, "STEP 20", 1, {}, true},
      {S::finish, "", 0, {}, false},
  };
  engine::SceneObject* door = Create("Door");
  control->ShowHintHand(door);  // remembered as the hand's last target
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.step));
    KvTutorialControl::currentStep = c.step;
    // Set again for each case, because some cases clear the reasons. The keypad's line lists both,
    // which shows that it is logged before they are lifted.
    hints->blockReasons = {Reason::Default, Reason::TutorialDisabled};
    hints->presses = 0;
    dialog->tutorialHelpStep = 0;
    Constants::tutorialEnabled = false;
    ui->toggleTutorialEvent.Invoke(false);
    // Drops what switching off recorded, so the checks below see the switching on alone.
    TakeTrail();
    log.Clear();
    Constants::tutorialEnabled = true;
    ui->toggleTutorialEvent.Invoke(true);
    EXPECT_EQ(log.Count("<color=red>TOGGLE TUTORIAL ENABLED currentStep : " + engine::EnumName(c.step) + "</color>"),
              1);
    if (!c.line.empty()) {
      EXPECT_EQ(log.Count("<color=red>TOGGLE TUTORIAL ENABLED " + c.line + "</color>"), 1);
    } else {
      // The text has to end in STEP, because the line with currentStep is logged for these steps
      // too.
      EXPECT_EQ(log.CountContaining("TOGGLE TUTORIAL ENABLED STEP"), 0);
    }
    EXPECT_EQ(hints->presses, c.presses);
    EXPECT_EQ(TakeTrail(), c.hand);
    EXPECT_EQ(hints->blockReasons.empty(), c.blocksLifted);
    EXPECT_EQ(dialog->tutorialHelpStep, c.step == S::level_04_step_02_help ? 1 : 0);
    EXPECT_EQ(KvTutorialControl::currentStep, c.step);
  }
}

// With the tutorial off, level 3's door leads straight to the help step. Switching on returns to
// the bubble that was passed over and clears the flag, so the way back is taken once.
TEST_F(TutorialControlTest, SwitchingOnAfterTheFourthBubbleWasSkippedGoesBackToIt) {
  KvTutorialControl::currentStep = S::level_03_step_04_door;
  Constants::tutorialEnabled = false;
  control->TutorialStepDone(S::level_03_step_04_door);
  ui->toggleTutorialEvent.Invoke(false);
  EXPECT_EQ(KvTutorialControl::currentStep, S::level_04_step_02_help);
  Constants::tutorialEnabled = true;
  ui->toggleTutorialEvent.Invoke(true);
  EXPECT_EQ(KvTutorialControl::currentStep, S::level_04_step_01_dialog);
  EXPECT_FALSE(control->fourth_level_dialog_skipped);
}

TEST_F(TutorialControlTest, ARepeatingHintIsReplacedNeverDoubledAndStopsWhenSwitchedOff) {
  control->HitHintButton(true);
  control->HintForNextTask(true);  // a press now, then the same 5 s repetition
  // One immediate press came from each call. After that a single repetition adds one press per 5
  // s, giving 3 after 5.05 s; two repetitions side by side would give 4.
  EXPECT_EQ(hints->presses, 2);
  RunFor(5.05);
  EXPECT_EQ(hints->presses, 3);
  RunFor(5);
  EXPECT_EQ(hints->presses, 4);
  Constants::tutorialEnabled = false;
  ui->toggleTutorialEvent.Invoke(false);
  EXPECT_EQ(log.Count("<color=red>TOGGLE TUTORIAL DISABLED</color>"), 1);
  EXPECT_THAT(TakeTrail(), ElementsAre("stop"));
  RunFor(10);
  EXPECT_EQ(hints->presses, 4);
  control->HitHintButton(false);
  EXPECT_EQ(hints->presses, 4);  // switched off: the tutorial is finished for the presses
}

// The tutorial stays enabled here, so the stored key is what silences the press and the hand. With
// the key back at 0 the control is active again, but not on Office_01_01.
TEST_F(TutorialControlTest, AFinishedTutorialStopsTheHintsAndTheHand) {
  engine::Preferences::SetInt("fourthTutorial", 1);
  control->HitHintButton(true);
  control->ShowHintHand(Create("Target"));
  control->HideHintHand();  // only while the key is not stored
  RunFor(6);
  EXPECT_EQ(hints->presses, 0);
  EXPECT_THAT(TakeTrail(), IsEmpty());
  EXPECT_FALSE(control->IsTutorialActiveOnLevel());
  engine::Preferences::SetInt("fourthTutorial", 0);
  EXPECT_TRUE(control->IsTutorialActiveOnLevel());
  loader->singleLevel = Level("Office_01_01");
  EXPECT_FALSE(control->IsTutorialActiveOnLevel());
}

// The opening step of each level shows its bubble when the gameplay screen or the tutorial dialog
// was opened last. From the main menu, a level-done, offer or purchase dialog must also have been
// closed last; a closed pause dialog is not enough.
TEST_F(TutorialControlTest, TheOpeningBubbleWaitsForTheGameplayScreenOrTheLevelScreensToClose) {
  struct Case {
    S step;
    DialogIDs opened;
    DialogIDs closed;
    bool opens;
  };
  const Case cases[] = {
      {S::level_01_step_01_dialog_1, DialogIDs::GamePlayMenu, DialogIDs::PauseDialog, true},
      {S::level_02_step_01_table, DialogIDs::TutorialDialog, DialogIDs::PauseDialog, true},
      {S::level_03_step_01_dialog, DialogIDs::GamePlayMenu, DialogIDs::PauseDialog, true},
      {S::level_04_step_01_dialog, DialogIDs::GamePlayMenu, DialogIDs::PauseDialog, true},
      {S::level_01_step_02_dialog_2, DialogIDs::GamePlayMenu, DialogIDs::PauseDialog, false},
      {S::level_04_step_02_help, DialogIDs::GamePlayMenu, DialogIDs::PauseDialog, false},
      {S::finish, DialogIDs::GamePlayMenu, DialogIDs::PauseDialog, false},
      {S::level_01_step_01_dialog_1, DialogIDs::MainMenu, DialogIDs::LevelDone, true},
      {S::level_01_step_01_dialog_1, DialogIDs::MainMenu, DialogIDs::SpecialOfferDialog, true},
      {S::level_01_step_01_dialog_1, DialogIDs::MainMenu, DialogIDs::UnsuccessfulPurchaseDialog, true},
      {S::level_01_step_01_dialog_1, DialogIDs::MainMenu, DialogIDs::SuccessfulPurchaseDialog, true},
      {S::level_01_step_01_dialog_1, DialogIDs::ChooseLevel, DialogIDs::LevelDone, false},
      {S::level_01_step_01_dialog_1, DialogIDs::MainMenu, DialogIDs::PauseDialog, false},
      {S::level_01_step_01_dialog_1, DialogIDs::HelpDialog, DialogIDs::SettingsDialog, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.step) + " " + engine::EnumName(c.opened) + " " + engine::EnumName(c.closed));
    KvTutorialControl::currentStep = c.step;
    ui->lastOpenedDialog = c.opened;
    ui->lastClosedDialog = c.closed;
    control->DialogCheck();
    const std::vector<std::string> events = TakeDialogEvents();
    EXPECT_EQ(events, c.opens ? std::vector<std::string>{"show TutorialDialog"} : std::vector<std::string>{});
    // The bubble's own show follows the check's after 0.01 s. Letting it pass and dropping it
    // keeps it out of the next case's events.
    RunFor(0.05);
    TakeDialogEvents();
  }
}

// With the main menu opened last, the checks made in 0.55 s show nothing. Once the gameplay screen
// is the last opened, the next check is due within 0.1 s, and 0.12 s leaves room for the bubble's
// extra 0.01 s.
TEST_F(TutorialControlTest, AskingForTheTutorialChecksEveryTenthOfASecondUntilTheBubbleShows) {
  ui->lastOpenedDialog = DialogIDs::MainMenu;
  control->ShowFourthTutorial("Office_T2_01");  // another level's name
  control->ShowFourthTutorial("Office_T04_01");
  RunFor(0.55);
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());
  ui->lastOpenedDialog = DialogIDs::GamePlayMenu;
  RunFor(0.12);
  // The check's, then 0.01 s later the bubble's own.
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("show TutorialDialog", "show TutorialDialog"));
  EXPECT_THAT(ShownBubbles(), ElementsAre(6));
  EXPECT_TRUE(inputBlocker->activeSelf());
  RunFor(1);
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());  // the check has stopped
  RunFor(1.1);
  EXPECT_FALSE(inputBlocker->activeSelf());  // blocked for blockClickDuration

  engine::Preferences::SetInt("fourthTutorial", 1);
  dialog->tutorialHelpStep = 1;
  control->ShowFourthTutorial("Office_T04_01");
  EXPECT_EQ(dialog->tutorialHelpStep, 0);
}

// Nothing is called on the control: it looks at the state by itself as time runs, and 0.3 s is
// enough for it to notice a change.
TEST_F(TutorialControlTest, TheHandsMaskFollowsTheGameplayBlockerOnTutorialLevels) {
  engine::SceneObject* mask = Create("Mask");
  mask->SetActive(false);
  hand->spriteMask = mask;
  engine::SceneObject* blocker = Create("Blocker");
  ui->gameplayBlocker = blocker;
  engine::Preferences::SetInt("firstPlay", 1);
  engine::Preferences::SetInt("spinWheel", 1);
  ui->lastOpenedDialog = DialogIDs::SettingsDialog;
  RunFor(0.35);
  EXPECT_TRUE(mask->activeSelf());
  blocker->SetActive(false);
  RunFor(0.3);
  EXPECT_FALSE(mask->activeSelf());
  // The blocker is on again, so the help dialog is what keeps the mask off. Further down it is
  // spinWheel at 0.
  blocker->SetActive(true);
  ui->lastOpenedDialog = DialogIDs::HelpDialog;
  RunFor(0.3);
  EXPECT_FALSE(mask->activeSelf());
  ui->lastOpenedDialog = DialogIDs::SettingsDialog;
  engine::Preferences::SetInt("spinWheel", 0);
  RunFor(0.3);
  EXPECT_FALSE(mask->activeSelf());
}

}  // namespace
}  // namespace guidance_testing

namespace {

using engine::Preferences;

std::vector<std::string> g_calls;

class RecordingHints : public HintManager {
 public:
  void TutorialHintButtonClicked() override {
    // Real time in tenths of a second, rounded to the nearest: 0.75 s is 7.5, and adding 0.5 gives
    // 8.
    g_calls.push_back("press at " + std::to_string(int(engine::Time::realtimeSinceStartup() * 10 + 0.5)));
  }
};

class RecordingHand : public HintHandController {
 public:
  void StopHint() override { g_calls.push_back("stop hand"); }
};

// The fourth tutorial's level, its tutorial control and the hint entry it presses, timed.
class TutorialPressTest : public engine::testing::EngineFixture {
 protected:
  // Each test starts with an enabled, unfinished tutorial; index 6 goes with the key
  // "fourthTutorial". The level manager points at the `level` member, so a test changes the
  // current level by writing to it.
  TutorialPressTest() {
    g_calls.clear();
    Constants::tutorialEnabled = true;
    level.levelName = "Office_T04_01";
    CreateWith<LevelManager>("Loader")->singleLevel = &level;
    CreateWith<RecordingHints>("Hints");
    CreateWith<RecordingHand>("Hand");
    tutorial = CreateWith<KvTutorialControl>("Tutorial");
    tutorial->tutorialIndex = 6;
    Preferences::SetInt("fourthTutorial", 0);
  }
  // The flag is static and outlives the fixture, so a test that turned it off must not leave it
  // that way for the next.
  ~TutorialPressTest() override { Constants::tutorialEnabled = true; }
  // Leaves the list empty, so each check covers only the calls made since the one before.
  std::vector<std::string> Take() { return std::exchange(g_calls, {}); }

  SingleLevel level;
  KvTutorialControl* tutorial = nullptr;
};

// The key, the enabled flag and the level name are changed one at a time. Switching tutorials off
// makes this one inactive but not finished.
TEST_F(TutorialPressTest, ActiveOnATutorialLevelUntilItsKeyHoldsOneOrTutorialsAreOff) {
  EXPECT_TRUE(tutorial->IsTutorialActiveOnLevel());
  Preferences::SetInt("fourthTutorial", 1);
  EXPECT_FALSE(tutorial->IsTutorialActiveOnLevel());
  EXPECT_TRUE(tutorial->IsTutorialOnLevelFinished());
  Preferences::SetInt("fourthTutorial", 0);
  Constants::tutorialEnabled = false;
  EXPECT_FALSE(tutorial->IsTutorialActiveOnLevel());
  EXPECT_FALSE(tutorial->IsTutorialOnLevelFinished());
  Constants::tutorialEnabled = true;
  level.levelName = "Office_02_01";
  EXPECT_FALSE(tutorial->IsTutorialActiveOnLevel());
  tutorial->tutorialIndex = 3;  // an odd index has no key: never finished
  EXPECT_EQ(KvTutorialControl::GetTutorialString(3), "");
  EXPECT_FALSE(tutorial->IsTutorialOnLevelFinished());
}

// The first press would be due at 0.5 s. The second call, made at 0.25 s, moves it to 0.75 s, so
// the list is still empty at 0.5 s.
TEST_F(TutorialPressTest, ADelayedPressWaitsRealTimeReplacesAWaitingOneAndThenRepeats) {
  engine::Time::SetTimeScale(0.5f);  // game time runs slower: the wait is in real time
  HintManager::instance->StopAndHoldHint(HintManager::HintBlockReason::Default);
  tutorial->HitHintButtonWithDelay(0.5f);
  RunFor(0.25);
  tutorial->HitHintButtonWithDelay(0.5f);  // the first press never comes
  RunFor(0.25);
  EXPECT_THAT(Take(), ::testing::IsEmpty());
  RunFor(0.25);
  EXPECT_THAT(Take(), ::testing::ElementsAre("press at 8"));
  EXPECT_TRUE(HintManager::instance->hintEnabled);  // the block is lifted before the press
  engine::Time::SetTimeScale(1);
  RunFor(5);
  EXPECT_EQ(Take().size(), 1u);  // the repeated hint, every 5 s
  EXPECT_EQ(log.Count("<color=white>REPEAT HINT</color>"), 1);

  tutorial->HideHintHand();  // stops the repeats and the hand
  EXPECT_THAT(Take(), ::testing::ElementsAre("stop hand"));
  // Two more intervals pass without a press, so hiding the hand ended the repetition too.
  RunFor(10);
  EXPECT_THAT(Take(), ::testing::IsEmpty());
}

// The first delay runs out before tutorials are switched on again, so its press cannot slip
// through later. The second request is stopped by the key, as tutorials are on by then.
TEST_F(TutorialPressTest, NothingIsPressedWithTutorialsOffOrAFinishedTutorial) {
  Constants::tutorialEnabled = false;
  tutorial->HitHintButtonWithDelay(0.5f);
  RunFor(1);
  Constants::tutorialEnabled = true;
  Preferences::SetInt("fourthTutorial", 1);
  tutorial->HitHintButtonWithDelay(0.5f);
  RunFor(1);
  tutorial->KeyPadTutorialEnable();  // a finished tutorial leaves the hand alone
  EXPECT_THAT(Take(), ::testing::IsEmpty());
}

}  // namespace
