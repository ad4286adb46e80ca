/*
 * Writes one debug line per tutorial milestone and keeps the milestones of a level in order. A
 * flat table of steps is at the centre: an operation name is looked up there, and the index of its
 * row also selects its done flag. Names come from registered actions, or from dialog and zoom zone
 * events, which are first translated through the current level's name. A step past a level's first
 * is written only once the row before it is done. Names that match no row are dropped silently, so
 * the dispatch tables must spell operations exactly as the step table does.
 */
#include "guidance/ftu_events_log.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/platform/culture.h"
#include "shell/level_manager.h"
#include "shell/single_level.h"
#include "shell/ui_manager.h"

namespace {

// A row of a level that names its operations itself. The word appears in the written line and the
// operation is the lookup key; an empty word marks a step that is never recorded.
struct Named {
  int number;
  const char* word;
  const char* operation;
};

// The one milestone that writes its line on every call.
constexpr std::string_view kRepeatingStep = "Log_09_01_LevelStarted";

// Pads to at least three digits: 7 gives "007". A larger number is printed whole, and 16 bytes
// hold any 32-bit int with its sign and terminator.
std::string ThreeDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", n);
  return text;
}

// Step 2 of "Office_02_02" with "circle_collected" gives
// "Log_Office_02_02_step_002_circle_collected". The word is taken by value because it is changed
// here; the step's own word, which goes into the written line, keeps its spelling.
std::string RuleOperation(const std::string& level, int number, std::string word) {
  if (number == 1) word = "LevelStarted";
  // The operations of this level spell their words with a capital.
  if (level == "Office_08_01" && number > 1) word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
  // The first seven characters are dropped without a check, so a level name must begin with
  // "Office_"; a name shorter than that would make substr throw.
  return "Log_Office_" + level.substr(std::string_view("Office_").size()) + "_step_" + ThreeDigits(number) + "_" + word;
}

// Flattens both kinds of level into one list. Run takes the row before a step as its predecessor,
// so the rows of a level must stay together, with numbers rising by one from 1.
std::vector<FTUEventsLog::Step> BuildSteps() {
  // Levels whose milestones carry operation names of their own. Step 014 of the fourth tutorial
  // level has no line: it is never recorded, so step 015 that follows it is never written either.
  const std::vector<std::pair<const char*, std::vector<Named>>> kNamedLevels = {
      {"Office_T2_01",
       {{1, "door_block1_cl", "LogT2_01_TableClick"},
        {2, "door_block2_cl", "LogT2_01_PaintingClick"},
        {3, "door_exit_cl", "LogT2_01_DoorClick"},
        {4, "win_dialog_cl", "LogT2_01_LevelDoneClick"}}},
      {"Office_T3_01",
       {{1, "dialog_imp", "LogT3_01_01_PickUpCrowbarImp"},
        {2, "dialog_cl", "LogT3_01_02_PickUpCrowbarClick"},
        {3, "crowbar_collected_cl", "LogT3_01_03_CrowbarCollected"},
        {4, "crowbar_used_drag", "LogT3_01_04_CrowbarDragged"},
        {5, "door_exit_cl", "LogT3_01_05_DoorClick"},
        {6, "win_dialog_cl", "LogT3_01_06_LevelDoneClick"}}},
      {"Office_T04_01",
       {{1, "dialog_imp", "LogT4_01_01_HintImp"},
        {2, "dialog_cl", "LogT4_01_02_HintClick"},
        {3, "help_btn_cl", "LogT4_01_03_HelpBtnClick"},
        {4, "hint_btn_cl", "LogT4_01_04_HintBtnClick"},
        {5, "pen_collected_cl", "LogT4_01_05_PenCollected"},
        {6, "paper_collected_cl", "LogT4_01_06_PaperCollected"},
        {7, "paper_zoom_cl", "LogT4_01_07_PaperAssetClick"},
        {8, "paper_open_cl", "LogT4_01_08_OpenPaper"},
        {9, "use_pen_drag", "LogT4_01_09_DragPencilToPaper"},
        {10, "paper_close_cl", "LogT4_01_10_PaperZoomZoneExit"},
        {11, "keypad_open", "LogT4_01_11_DoorNumpadOpen"},
        {12, "keypad_solved", "LogT4_01_12_DoorNumpadSolved"},
        {13, "door_exit_cl", "LogT4_01_13_DoorClicked"},
        {14, "", "LogT4_01_14_LevelDoneClick"},
        {15, "tutorial_complete_cl", "LogT4_01_15_TutorialCompleteClick"}}},
      {"Office_05_02",
       {{1, "books_cl", "Log_05_01_BooksClick"},
        {2, "tool_collected_cl", "Log_05_02_SpatulaCollected"},
        {3, "tool_used_cl", "Log_05_03_SpatulaUsed"},
        {4, "open_minigame", "Log_05_04_OpenMinigame"},
        {5, "minigame_solved", "Log_05_05_SolvedMinigame"},
        {6, "door_exit_cl", "Log_05_06_DoorClicked"},
        {7, "win_dialog_cl", "Log_05_07_LevelDoneClick"}}},
      {"Office_T5_02",
       {{1, "level_started", "Log_06_01_LevelStarted"},
        {2, "dryer_completed", "Log_06_02_DryerCompleted"},
        {3, "dryer_used", "Log_06_03_DryerUsed"},
        {4, "saw_used", "Log_06_04_SawUsed"},
        {5, "number_3_used", "Log_06_05_Number3Used"},
        {6, "door_exit_cl", "Log_06_06_DoorClick"},
        {7, "win_dialog_cl", "Log_06_07_LevelDoneClick"}}},
      {"Office_03_02",
       {{1, "level_started", "Log_08_01_LevelStarted"},
        {2, "remote_assembled", "Log_08_02_RemoteAssembled"},
        {3, "remote_used", "Log_08_03_RemoteUsed"},
        {4, "keypad_solved", "Log_08_04_KeyPadSolved"},
        {5, "key_used", "Log_08_05_KeyUsed"},
        {6, "door_exit_cl", "Log_08_06_DoorClick"},
        {7, "win_dialog_cl", "Log_08_07_LevelDoneClicked"}}},
      {"Office_T3_02",
       {{1, "level_started", "Log_09_01_LevelStarted"},
        {2, "shirt_cl", "Log_09_02_ShirtClick"},
        {3, "hanger_cl", "Log_09_03_HangerClick"},
        {4, "hanger_used", "Log_09_04_HangerUsed"},
        {5, "key_collected", "Log_09_05_KeyCollected"},
        {6, "key_used", "Log_09_06_KeyUsed"},
        {7, "door_exit_cl", "Log_09_07_DoorClick"},
        {8, "win_dialog_cl", "Log_09_08_LevelDoneClicked"}}},
      {"Office_04_01",
       {{1, "level_started", "Log_10_01_LevelStarted"},
        {2, "minigame_solved", "Log_10_02_MinigameSolved"},
        {3, "door_exit_cl", "Log_10_03_DoorClick"},
        {4, "win_dialog_cl", "Log_10_04_LevelDoneClicked"}}},
  };

  // Levels whose operations are named by rule: "Log_Office_" + the name after "Office_" + "_step_"
  // + NNN + "_" + word, with "LevelStarted" for step 001.
  const std::vector<std::pair<const char*, std::vector<const char*>>> kRuleLevels = {
      {"Office_02_02",
       {"level_started", "circle_collected", "circle_minigame_solved", "solved_circle_used", "switch_collected",
        "switch_activated", "pot_moved", "keypad_solved", "key_collected", "key_used", "door_exit_cl",
        "win_dialog_cl"}},
      {"Office_06_02",
       {"level_started", "tape_collected", "tape_used", "metal_circle_collected", "metal_circle_used", "disc_collected",
        "disc_used", "keypad_open", "keypad_solved", "door_exit_cl", "win_dialog_cl"}},
      {"Office_07_02", {"level_started", "switch_cl", "minigame_solved", "door_exit_cl", "win_dialog_cl"}},
      {"Office_08_01",
       {"level_started", "zoom_zone_opened", "pen_used", "magnet_used", "key_used", "door_exit_cl", "win_dialog_cl"}},
      {"Office_09_03", {"level_started", "keypad_open", "keypad_solved", "door_exit_cl", "win_dialog_cl"}},
      {"Office_10_04",
       {"level_started", "magnifier_assembled", "keypad_open", "keypad_solved", "door_exit_cl", "win_dialog_cl"}},
      {"Office_12_01",
       {"level_started", "seed_used", "jug_used", "plant_grown", "keypad_open", "keypad_solved", "door_exit_cl",
        "win_dialog_cl"}},
      {"Office_13_01",
       {"level_started", "lamp_collected", "lamp_used_cl", "lamp_activated", "XY_record_used", "keypad_opened",
        "door_exit_cl", "win_dialog_cl"}},
      {"Office_14_02", {"level_started", "items_used", "minigame_solved", "door_exit_cl", "win_dialog_cl"}},
      {"Office_15_01",
       {"level_started", "sprayer_collected", "screen_cleaned", "keypad_solved", "door_exit_cl", "win_dialog_cl"}},
      {"Office_16_01",
       {"level_started", "pipes_collected", "pipes_used", "button_activated", "keypad_solved", "door_exit_cl",
        "win_dialog_cl"}},
      {"Office_17_01",
       {"level_started", "hammer_collected", "hammer_used", "key_collected", "key_used", "door_exit_cl",
        "win_dialog_cl"}},
      {"Office_18_03",
       {"level_started", "cloth_collected", "boxkey_used", "thermometer_used", "keypad_solved", "door_exit_cl",
        "win_dialog_cl"}},
      {"Office_19_03",
       {"level_started", "jacket_moved", "cap_moved", "player_collected", "boxkey_used", "player_charged",
        "player_assembled", "player_used", "minigame_solved", "door_exit_cl", "win_dialog_cl"}},
      {"Office_20_05",
       {"level_started", "item_assembled", "item_used", "key_collected", "key_used", "door_exit_cl", "win_dialog_cl"}},
      {"Office_21_01", {"level_started", "items_used", "minigame_solved", "door_exit_cl", "win_dialog_cl"}},
      {"Office_22_01", {"level_started", "all_item_used", "minigame_solved", "door_exit_cl", "win_dialog_cl"}},
      {"Office_23_05",
       {"level_started", "cloth_collected", "cloth_used", "keypad_solved", "goldenkey_collected", "goldenkey_used",
        "door_exit_cl", "win_dialog_cl"}},
      {"Office_24_02",
       {"level_started", "tape_collected", "hose_assembled", "hose_used", "paper_collected", "paper_disassembled",
        "keypad_solved", "door_exit_cl", "win_dialog_cl"}},
      {"Office_25_02",
       {"level_started", "microwave_button_collected", "paper_collected", "minigame_box_solved", "minigame_door_solved",
        "door_exit_cl", "win_dialog_cl"}},
      {"Office_T1_02",
       {"level_started", "ladder_collected", "ladder_used", "pipes_used", "minigame_solved", "cube_collected",
        "cube_used", "keypad_solved", "door_exit_cl", "win_dialog_cl"}},
  };

  std::vector<FTUEventsLog::Step> steps;
  for (const auto& [level, rows] : kNamedLevels)
    for (const Named& row : rows) steps.push_back({level, row.number, row.word, row.operation});
  for (const auto& [level, words] : kRuleLevels) {
    // The position in the list is the step number, and that number is part of the operation name.
    // Adding a word in the middle renames every later step: one more in "Office_02_02" before
    // "win_dialog_cl" would turn step_012 into step_013, and the name spelled out in kLevelDone
    // would no longer match any row.
    int number = 0;
    for (const char* word : words) {
      ++number;
      // The word is stored as listed, so step 001 is written as "level_started" although its
      // operation ends in "LevelStarted".
      steps.push_back({level, number, word, RuleOperation(level, number, word)});
    }
  }
  return steps;
}

// ---- the dispatch tables ----

// Level-done close: the first level name contained (case-sensitive) decides; no operation means
// nothing is written on that level.
struct LevelDone {
  // Searched for inside the current level's name, so a longer name that contains it matches too.
  const char* level;
  const char* operation;
};
// A level that is not listed, such as "Office_14_02", writes nothing on close either. Its last
// step is reached through the action registered under the operation's own name. The rule-made
// names repeat the step number and the capital that RuleOperation puts in, as in
// "step_007_Win_dialog_cl".
constexpr std::array kLevelDone = {
    LevelDone{"Office_T2_01", "LogT2_01_LevelDoneClick"},
    LevelDone{"Office_T3_01", "LogT3_01_06_LevelDoneClick"},
    LevelDone{"Office_T04_01", nullptr},
    LevelDone{"Office_05_02", "Log_05_07_LevelDoneClick"},
    LevelDone{"Office_T5_02", "Log_06_07_LevelDoneClick"},
    LevelDone{"Office_02_01", nullptr},
    LevelDone{"Office_03_02", "Log_08_07_LevelDoneClicked"},
    LevelDone{"Office_T3_02", "Log_09_08_LevelDoneClicked"},
    LevelDone{"Office_04_01", "Log_10_04_LevelDoneClicked"},
    LevelDone{"Office_08_01", "Log_Office_08_01_step_007_Win_dialog_cl"},
    LevelDone{"Office_07_02", "Log_Office_07_02_step_005_win_dialog_cl"},
    LevelDone{"Office_17_01", "Log_Office_17_01_step_007_win_dialog_cl"},
    LevelDone{"Office_02_02", "Log_Office_02_02_step_012_win_dialog_cl"},
    LevelDone{"Office_20_05", "Log_Office_20_05_step_007_win_dialog_cl"},
    LevelDone{"Office_06_02", "Log_Office_06_02_step_011_win_dialog_cl"},
    LevelDone{"Office_12_01", "Log_Office_12_01_step_008_win_dialog_cl"},
    LevelDone{"Office_09_03", "Log_Office_09_03_step_005_win_dialog_cl"},
    LevelDone{"Office_13_01", "Log_Office_13_01_step_008_win_dialog_cl"},
    LevelDone{"Office_22_01", "Log_Office_22_01_step_005_win_dialog_cl"},
    LevelDone{"Office_10_04", "Log_Office_10_04_step_006_win_dialog_cl"},
};

// Zone open: on the first level name contained, the first zone id equal ignoring case.
struct ZoneStep {
  const char* zone;
  // Null means that the zone is known on this level but opening it writes nothing.
  const char* operation;
};
struct ZoneLevel {
  const char* level;
  // This vector keeps the zone tables from being constexpr arrays like kLevelDone, so they are
  // function-local statics, built on first use.
  std::vector<ZoneStep> zones;
};
// Entry points content may bind that record nothing.
constexpr std::array kSilentOperations = {"Log_07_01_LevelStarted",         "Log_07_02_ScissorsCollected",
                                          "Log_07_03_FlowerZoomZoneOpened", "Log_07_04_HandleCollected",
                                          "Log_07_05_HandlePlaced",         "Log_07_06_HandlePulled",
                                          "Log_07_07_OpenMinigame",         "Log_07_08_MinigameSolved",
                                          "Log_07_09_DoorClicked",          "Log_07_10_LevelDoneClicked"};
// These are registered with an int argument, which is ignored.
constexpr std::array kSilentDetails = {"Log_Office_24_02_Detail", "Log_Office_15_01_Detail", "Log_Office_18_03_Detail",
                                       "Log_Office_14_02_Detail", "Log_Office_21_01_Detail", "Log_Office_23_05_Detail",
                                       "Log_Office_16_01_Detail", "Log_Office_25_02_Detail", "Log_Office_19_03_Detail",
                                       "Log_Office_T1_02_Detail"};

// The operations must equal names that BuildSteps makes, capitals included: "Zoom_zone_opened" on
// "Office_08_01" is upper case because RuleOperation raises the first letter there.
const std::vector<ZoneLevel>& ZoneOpenTable() {
  static const std::vector<ZoneLevel> table = {
      {"Office_T04_01",
       {{"crumbled_paper_item", "LogT4_01_07_PaperAssetClick"}, {"ZZ_Keypad", "LogT4_01_11_DoorNumpadOpen"}}},
      {"Office_05_02", {{"console_02_va", "Log_05_04_OpenMinigame"}}},
      {"Office_02_01", {{"popup_pot", nullptr}, {"popup_lock_zz", nullptr}}},
      {"Office_08_01", {{"Keyhole_Trigger", "Log_Office_08_01_step_002_Zoom_zone_opened"}}},
      {"Office_06_02", {{"EX_door_lock_base", "Log_Office_06_02_step_008_keypad_open"}}},
      {"Office_12_01", {{"door_lock_fruit_base", "Log_Office_12_01_step_005_keypad_open"}}},
      {"Office_09_03", {{"pop_up_door_va", "Log_Office_09_03_step_002_keypad_open"}}},
      {"Office_13_01", {{"door_code_ZZ", "Log_Office_13_01_step_006_keypad_opened"}}},
      {"Office_10_04", {{"door_closed_display_va", "Log_Office_10_04_step_003_keypad_open"}}},
  };
  return table;
}
const std::vector<ZoneLevel>& ZoneCloseTable() {
  static const std::vector<ZoneLevel> table = {
      {"Office_T04_01", {{"crumbled_paper_item", "LogT4_01_10_PaperZoomZoneExit"}}},
  };
  return table;
}

// Without a manager or a loaded level the name is empty. No table entry can be found inside an
// empty string, so dialog and zone events then match no level.
std::string CurrentLevelName() {
  const LevelManager* loader = LevelManager::instance.get();
  return loader && loader->singleLevel ? loader->singleLevel->levelName : std::string();
}

// On "Office_T04_01" the zone id "zz_keypad" gives "LogT4_01_11_DoorNumpadOpen", since the id may
// differ in case but must otherwise be equal. The level name is matched by case and as a part of
// the whole name.
const char* ZoneOperation(const std::vector<ZoneLevel>& table, const std::string& zoneId) {
  const std::string level = CurrentLevelName();
  for (const ZoneLevel& row : table) {
    if (level.find(row.level) == std::string::npos) continue;
    for (const ZoneStep& zone : row.zones)
      if (engine::Culture::EqualsIgnoreCase(zoneId, zone.zone)) return zone.operation;
    // The first level that matches decides alone: a zone it does not list ends the search, and
    // later rows are not tried.
    return nullptr;
  }
  return nullptr;
}

}  // namespace

// Built once on first use and never changed afterwards, so a row index stays valid as the key into
// done_. Being a local static, it is also ready whenever the type registration asks for it.
const std::vector<FTUEventsLog::Step>& FTUEventsLog::Steps() {
  static const std::vector<Step> steps = BuildSteps();
  return steps;
}

// Exact, case-sensitive and linear; the first match wins, so a second row with the same operation
// could never be reached. Returns npos for an unknown name, which callers must test before
// indexing.
size_t FTUEventsLog::FindStep(std::string_view operation) {
  const std::vector<Step>& steps = Steps();
  for (size_t i = 0; i < steps.size(); ++i)
    if (steps[i].operation == operation) return i;
  return std::string::npos;
}

// Step 1 of "Office_05_02" gives "<color=yellow>Details_Office_05_02 -
// Log_step_001_books_cl</color>".
std::string FTUEventsLog::LineOf(const Step& step) {
  return "<color=yellow>Details_" + step.level + " - Log_step_" + ThreeDigits(step.number) + "_" + step.word +
         "</color>";
}

void FTUEventsLog::Awake() { instance = this; }

void FTUEventsLog::OnEnable() {
  // If there is no UIManager at this moment, nothing subscribes later on its own; the component
  // has to be enabled again. The callback captures this, so OnDisable must remove it before the
  // component goes away.
  if (UIManager* ui = UIManager::instance.get())
    closeListener_ = ui->closeDialog.AddListener([this](DialogIDs id) { CloseDialog(id); }, this);
}

void FTUEventsLog::OnDisable() {
  if (UIManager* ui = UIManager::instance.get()) ui->closeDialog.RemoveListener(closeListener_);
  // Forgets the handle, so a second disable does not pass the old one again.
  closeListener_ = 0;
}

void FTUEventsLog::OnDestroy() {
  // Leaves the pointer alone if another component has replaced this one in Awake.
  if (instance == this) instance.reset();
}

// An unknown operation does nothing and reports nothing, so a misspelled name shows only as a
// missing line.
void FTUEventsLog::Log(std::string_view operation) {
  const size_t row = FindStep(operation);
  if (row != std::string::npos) Run(row);
}

bool FTUEventsLog::IsDone(std::string_view operation) const {
  const size_t row = FindStep(operation);
  // An unknown operation counts as not done; the test for npos also keeps it from being used as an
  // index.
  return row != std::string::npos && done_[row];
}

// Writes the line of a step at most once, and only in order; the row must be a valid index into
// Steps. A step that comes too early is not remembered: "LogT2_01_PaintingClick" before
// "LogT2_01_TableClick" does nothing and has to be called again after it.
void FTUEventsLog::Run(size_t row) {
  const Step& step = Steps()[row];
  // Leaves before the done flag is set, so the step after it never sees its predecessor as done.
  if (step.word.empty()) return;
  // The test for number 1 comes first for two reasons: row 0 has no row before it, and the first
  // step of any other level follows the last step of a different level, which must not hold it
  // back.
  const bool previousDone = step.number == 1 || done_[row - 1];
  const bool repeats = step.operation == kRepeatingStep;
  // The repeating step is the first of its level, so it passes on every call. Writing it again
  // does not clear the flags of the steps after it, and those still write only once.
  if (!previousDone || (done_[row] && !repeats)) return;
  done_[row] = true;
  engine::Debug::Log(LineOf(step));
}

// The tutorial dialog maps to one operation whatever the level, so it is handled before the level
// name is read. Closing the level-done dialog on "Office_05_02" asks for
// "Log_05_07_LevelDoneClick", which Run still refuses unless step 6, the door, is done.
void FTUEventsLog::CloseDialog(DialogIDs id) {
  if (id == DialogIDs::TutorialCompleteDialog) {
    Log("LogT4_01_15_TutorialCompleteClick");
    return;
  }
  if (id != DialogIDs::LevelDone) return;
  const std::string level = CurrentLevelName();
  for (const LevelDone& row : kLevelDone) {
    if (level.find(row.level) == std::string::npos) continue;
    if (row.operation) Log(row.operation);
    // Stops at the first matching level even when its operation is null.
    return;
  }
}

// A zone that is not listed for the current level gives null and is ignored, and a listed one
// still has to pass the order check in Run.
void FTUEventsLog::OpeningZoomZone(std::string zoomZoneId) {
  if (const char* operation = ZoneOperation(ZoneOpenTable(), zoomZoneId)) Log(operation);
}

// The close table holds a single zone. Closing "crumbled_paper_item" is step 10, so it writes
// nothing until step 9, the pen dragged onto the paper, is done.
void FTUEventsLog::ClosingZoomZone(std::string zoomZoneId) {
  if (const char* operation = ZoneOperation(ZoneCloseTable(), zoomZoneId)) Log(operation);
}

ENGINE_REGISTER_TYPE(FTUEventsLog) {
  // Every row becomes an action under its operation name, so renaming or renumbering a step also
  // changes the name content has to bind. Each callback holds its own copy of the name and goes
  // through Log, which applies the same order check as the dialog and zone events.
  for (const Step& step : FTUEventsLog::Steps())
    t.Action(step.operation, [operation = step.operation](FTUEventsLog& log) { log.Log(operation); });
  // These names have no row in the step table, so without this loop they would not be registered
  // at all.
  for (const char* name : kSilentOperations) t.Action(name, [](FTUEventsLog&) {});
  for (const char* name : kSilentDetails) t.Action<int>(name, [](FTUEventsLog&, int) {});
  t.Method("CloseDialog", &FTUEventsLog::CloseDialog);
  t.Method("OpeningZoomZone", &FTUEventsLog::OpeningZoomZone);
  t.Method("ClosingZoomZone", &FTUEventsLog::ClosingZoomZone);
}
