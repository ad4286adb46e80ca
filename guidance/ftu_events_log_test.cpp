/*
 * Drives the funnel log in every way the game reaches it: direct calls to Log, dialog closes
 * raised through the hub's closeDialog event, zoom-zone calls, and presses of buttons carrying
 * LogMainMenuScreenButtons. Results are read back as text from the captured log. Lines() empties
 * that log as it reads, so each expectation covers just what was written since the previous call,
 * and tests call it bare to drop the lines of their setup. Done marks live in the component, so a
 * test that stays on one funnel carries its progress from level to level.
 */
#include "guidance/ftu_events_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "guidance/ftu_tut_event.h"
#include "engine/ui/button.h"
#include "guidance/log_main_menu_screen_buttons.h"
#include "shell/level_manager.h"
#include "shell/level_order.h"
#include "shell/shell_test_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The number is passed as ready text, so the zero padding done by LineOf is spelled out by the
// test instead of being computed the same way. Line("Office_T2_01", "001", "door_block1_cl") gives
// "<color=yellow>Details_Office_T2_01 - Log_step_001_door_block1_cl</color>".
std::string Line(const std::string& level, const char* number, const std::string& word) {
  return "<color=yellow>Details_" + level + " - Log_step_" + number + "_" + word + "</color>";
}

// The hub, a loader on a level the test names, and the funnel log.
class FunnelTest : public shell_testing::ShellFixture {
 protected:
  FunnelTest() {
    Hub();
    loader = CreateWith<LevelManager>("Loader");
    funnel = CreateWith<FTUEventsLog>("Funnel");
    Step();
  }
  // Swaps the loader's current level only; the funnel keeps the steps it has already written.
  void OnLevel(const std::string& name) { loader->singleLevel = Level(name); }
  // The funnel's lines written since the last call.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    // Both spellings count because FTUTutEvent writes its line with a lower-case "details_".
    for (const engine::LogLine& l : log.lines())
      if (l.text.find("Details_") != std::string::npos || l.text.find("details_") != std::string::npos)
        out.push_back(l.text);
    // Clears the whole log, not just the lines returned, so a later log.Count sees nothing from
    // before this call.
    log.Clear();
    return out;
  }
  void Run(std::initializer_list<const char*> operations) {
    for (const char* op : operations) funnel->Log(op);
  }

  LevelManager* loader = nullptr;
  FTUEventsLog* funnel = nullptr;
};

TEST_F(FunnelTest, TheStepTableHoldsEveryLevelInNumberOrderWithUniqueOperations) {
  const auto& steps = FTUEventsLog::Steps();
  EXPECT_EQ(steps.size(), 214u);  // 213 milestones and the fourth tutorial's step without a line
  std::set<std::string> operations, levels;
  for (size_t i = 0; i < steps.size(); ++i) {
    // insert reports false for a name already seen. FindStep looks rows up by this name alone, so
    // a duplicate would leave one of the two rows out of reach.
    EXPECT_TRUE(operations.insert(steps[i].operation).second) << steps[i].operation;
    levels.insert(steps[i].level);
    // Numbers are compared only with the row above in the same level, so a new level may restart
    // its count, while a jump such as 3 to 5 fails.
    if (i > 0 && steps[i].level == steps[i - 1].level) {
      EXPECT_EQ(steps[i].number, steps[i - 1].number + 1);
    }
  }
  EXPECT_EQ(levels.size(), 29u);
  // The names content binds to, by rule and by name.
  for (const char* op : {"Log_Office_02_02_step_001_LevelStarted", "Log_Office_02_02_step_005_switch_collected",
                         "Log_Office_08_01_step_002_Zoom_zone_opened", "Log_Office_08_01_step_006_Door_exit_cl",
                         "Log_Office_13_01_step_005_XY_record_used", "LogT2_01_TableClick", "Log_09_05_KeyCollected"})
    EXPECT_NE(FTUEventsLog::FindStep(op), std::string::npos) << op;
  // The row holds the number 6 and its own word: the line shows 006 and "door_exit_cl", although
  // the operation name spells it "Door_exit_cl".
  const auto& door = steps[FTUEventsLog::FindStep("Log_Office_08_01_step_006_Door_exit_cl")];
  EXPECT_EQ(FTUEventsLog::LineOf(door), Line("Office_08_01", "006", "door_exit_cl"));
}

TEST_F(FunnelTest, StepsAreWrittenOnceAndOnlyAfterTheStepBefore) {
  struct Case {
    const char* what;
    std::vector<const char*> calls;
    std::vector<std::string> lines;
  };
  const std::string t2 = "Office_T2_01";
  // In the out-of-order case PaintingClick is refused because step 001 is not written yet,
  // TableClick then writes 001, and DoorClick is refused because 002 is still open. A refused call
  // is not remembered, so the step has to be called again once its turn comes, as the next case
  // does. The repeating step also shows that the level in the line comes from the row:
  // Log_09_01_LevelStarted writes under Office_T3_02.
  const Case cases[] = {
      {"in order", {"LogT2_01_TableClick", "LogT2_01_PaintingClick", "LogT2_01_DoorClick"},
       {Line(t2, "001", "door_block1_cl"), Line(t2, "002", "door_block2_cl"), Line(t2, "003", "door_exit_cl")}},
      {"out of order: the early call is lost", {"LogT2_01_PaintingClick", "LogT2_01_TableClick", "LogT2_01_DoorClick"},
       {Line(t2, "001", "door_block1_cl")}},
      {"called again later", {"LogT2_01_DoorClick", "LogT2_01_TableClick", "LogT2_01_PaintingClick",
                              "LogT2_01_DoorClick"},
       {Line(t2, "001", "door_block1_cl"), Line(t2, "002", "door_block2_cl"), Line(t2, "003", "door_exit_cl")}},
      {"repeated", {"LogT2_01_TableClick", "LogT2_01_TableClick", "LogT2_01_PaintingClick", "LogT2_01_TableClick"},
       {Line(t2, "001", "door_block1_cl"), Line(t2, "002", "door_block2_cl")}},
      {"the one step that repeats", {"Log_09_01_LevelStarted", "Log_09_01_LevelStarted", "Log_09_01_LevelStarted",
                                     "Log_09_02_ShirtClick"},
       {Line("Office_T3_02", "001", "level_started"), Line("Office_T3_02", "001", "level_started"),
        Line("Office_T3_02", "001", "level_started"), Line("Office_T3_02", "002", "shirt_cl")}},
      {"a level's first step does not follow another level's last",
       {"Log_05_07_LevelDoneClick", "Log_06_02_DryerCompleted"}, {}},
      {"an unknown or silent name", {"Log_07_01_LevelStarted", "LogT4_01_14_LevelDoneClick", "NoSuchStep"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new component starts with no step done, so the cases can reuse the same operations without
    // seeing each other's progress.
    FTUEventsLog* fresh = CreateWith<FTUEventsLog>("Funnel");
    // Drops whatever was logged before the case's own calls.
    Lines();
    for (const char* op : c.calls) fresh->Log(op);
    EXPECT_THAT(Lines(), ElementsAreArray(c.lines));
  }
}

// Step 014 has an empty word, so it is never marked done, and step 015, which needs the one before
// it, can never be written either.
TEST_F(FunnelTest, TheTutorialCompleteStepFollowsAStepThatIsNeverRecorded) {
  OnLevel("Office_T04_01");
  Run({"LogT4_01_01_HintImp", "LogT4_01_02_HintClick", "LogT4_01_03_HelpBtnClick", "LogT4_01_04_HintBtnClick",
       "LogT4_01_05_PenCollected", "LogT4_01_06_PaperCollected", "LogT4_01_07_PaperAssetClick",
       "LogT4_01_08_OpenPaper", "LogT4_01_09_DragPencilToPaper", "LogT4_01_10_PaperZoomZoneExit",
       "LogT4_01_11_DoorNumpadOpen", "LogT4_01_12_DoorNumpadSolved", "LogT4_01_13_DoorClicked",
       "LogT4_01_14_LevelDoneClick"});
  // Fourteen calls give thirteen lines, since the last one is the step without a line.
  EXPECT_EQ(Lines().size(), 13u);
  ui->closeDialog.Invoke(DialogIDs::LevelDone);
  ui->closeDialog.Invoke(DialogIDs::TutorialCompleteDialog);
  EXPECT_THAT(Lines(), IsEmpty());
  EXPECT_FALSE(funnel->IsDone("LogT4_01_14_LevelDoneClick"));
  EXPECT_FALSE(funnel->IsDone("LogT4_01_15_TutorialCompleteClick"));
}

// The loader's level name is searched for a known level name, so "Level_Office_07_02_b" matches
// Office_07_02. The close still obeys the step rule, which is why each matching case first runs
// the steps leading up to the win step.
TEST_F(FunnelTest, TheLevelDoneCloseRunsTheWinStepOfTheFirstLevelNameContained) {
  struct Case {
    const char* level;
    std::vector<const char*> before;  // the steps up to the win dialog's
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Office_T3_01", {"LogT3_01_01_PickUpCrowbarImp", "LogT3_01_02_PickUpCrowbarClick",
                        "LogT3_01_03_CrowbarCollected", "LogT3_01_04_CrowbarDragged", "LogT3_01_05_DoorClick"},
       {Line("Office_T3_01", "006", "win_dialog_cl")}},
      {"Level_Office_07_02_b", {"Log_Office_07_02_step_001_LevelStarted", "Log_Office_07_02_step_002_switch_cl",
                                "Log_Office_07_02_step_003_minigame_solved", "Log_Office_07_02_step_004_door_exit_cl"},
       {Line("Office_07_02", "005", "win_dialog_cl")}},  // contained in a longer name
      {"Office_14_02", {"Log_Office_14_02_step_001_LevelStarted", "Log_Office_14_02_step_002_items_used",
                        "Log_Office_14_02_step_003_minigame_solved", "Log_Office_14_02_step_004_door_exit_cl"},
       {}},  // its win step is bound in content only
      {"office_t3_01", {}, {}},  // case counts
      {"Office_99_99", {}, {}},
  };
  // The cases share the fixture's funnel, so steps written in an earlier case stay done; each list
  // of earlier steps belongs to a different level and starts from that level's first step.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    OnLevel(c.level);
    for (const char* op : c.before) funnel->Log(op);
    // Removes the lines of the preparing steps, leaving only what the closes write.
    Lines();
    ui->closeDialog.Invoke(DialogIDs::LevelDone);
    // Closing another dialog right after must add no line of its own.
    ui->closeDialog.Invoke(DialogIDs::ChooseLevel);
    EXPECT_THAT(Lines(), ElementsAreArray(c.lines));
  }
}

TEST_F(FunnelTest, ZoneOpenAndCloseMatchTheZoneIdIgnoringCaseOnTheirLevel) {
  OnLevel("Office_T04_01");
  Run({"LogT4_01_01_HintImp", "LogT4_01_02_HintClick", "LogT4_01_03_HelpBtnClick", "LogT4_01_04_HintBtnClick",
       "LogT4_01_05_PenCollected"});
  funnel->OpeningZoomZone("crumbled_paper_item");  // before step 006: nothing
  funnel->Log("LogT4_01_06_PaperCollected");
  Lines();
  funnel->OpeningZoomZone("Crumbled_Paper_Item_2");  // a longer id is another zone
  funnel->OpeningZoomZone("CRUMBLED_PAPER_ITEM");
  Run({"LogT4_01_08_OpenPaper", "LogT4_01_09_DragPencilToPaper"});
  // Step 009 is the last one written here, so closing the keypad zone adds nothing. Closing the
  // paper zone then writes 010, and that lets the keypad's opening write 011.
  funnel->ClosingZoomZone("zz_keypad");
  funnel->ClosingZoomZone("crumbled_paper_item");
  funnel->OpeningZoomZone("zz_keypad");
  EXPECT_THAT(Lines(), ElementsAre(Line("Office_T04_01", "007", "paper_zoom_cl"),
                                   Line("Office_T04_01", "008", "paper_open_cl"),
                                   Line("Office_T04_01", "009", "use_pen_drag"),
                                   Line("Office_T04_01", "010", "paper_close_cl"),
                                   Line("Office_T04_01", "011", "keypad_open")));

  // The same funnel moves on to another level. Its step 001 needs no step before it, wherever the
  // previous level stopped.
  OnLevel("Office_09_03");
  funnel->Log("Log_Office_09_03_step_001_LevelStarted");
  funnel->OpeningZoomZone("crumbled_paper_item");  // another level's zone
  funnel->OpeningZoomZone("POP_UP_DOOR_VA");
  EXPECT_THAT(Lines(), ElementsAre(Line("Office_09_03", "001", "level_started"),
                                   Line("Office_09_03", "002", "keypad_open")));
}

// The expected count of two is one line from the enabling at creation and one from switching the
// component back on; disabling writes nothing.
TEST_F(FunnelTest, TheFirstTutorialMarkWritesOnEveryEnabling) {
  auto* mark = CreateWith<FTUTutEvent>("Mark");
  mark->SetEnabled(false);
  mark->SetEnabled(true);
  EXPECT_EQ(log.Count("<color=yellow>details_Office_19_6 001_tut_1_imp</color>"), 2);
}

TEST_F(FunnelTest, HelpAndHintButtonsFeedTheFunnelOnlyOnTheFourthLevel) {
  auto* order = CreateWith<LevelOrder>("Order");
  OnLevel("Office_T04_01");
  Run({"LogT4_01_01_HintImp", "LogT4_01_02_HintClick"});
  Lines();
  auto* help = CreateWith<engine::Button>("Help");
  help->gameObject().AddComponent<LogMainMenuScreenButtons>()->type = LogMainMenuScreenButtons::ButtonType::Help_btn;
  auto* hint = CreateWith<engine::Button>("Hint");
  auto* hintLog = hint->gameObject().AddComponent<LogMainMenuScreenButtons>();
  hintLog->type = LogMainMenuScreenButtons::ButtonType::Hint_btn;
  // The index counts from zero, so 2 is the third level and 3 the fourth. Step 002 is already
  // written, so the step rule would let this help press through; only the level index keeps it
  // out.
  order->startedLevelIndex = 2;
  help->Press();
  order->startedLevelIndex = 3;
  hint->Press();  // before the help step: nothing
  help->Press();
  // The help step is written by now, so the hint step is next in turn. What holds the next two
  // presses back is the component itself, first disabled and then of type Default; the last press,
  // with both restored, writes 004. The type is changed on a live component, so it has to be read
  // at the time of the press.
  hintLog->SetEnabled(false);
  hint->Press();
  hintLog->SetEnabled(true);
  hintLog->type = LogMainMenuScreenButtons::ButtonType::Default;
  hint->Press();
  hintLog->type = LogMainMenuScreenButtons::ButtonType::Hint_btn;
  hint->Press();
  EXPECT_THAT(Lines(), ElementsAre(Line("Office_T04_01", "003", "help_btn_cl"),
                                   Line("Office_T04_01", "004", "hint_btn_cl")));
}

}  // namespace
