// The fifth office of the sample game (content/levels/office_01_05): five close-ups, each holding
// a board puzzle; a solved puzzle lights its lamp over the door and closes its close-up, and the
// five lamps open the door. Played from fresh saves by its script (content/scripts/level5.txt),
// and each close-up's puzzle finished on its own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_runner.h"
#include "engine/content/content_system.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/data/preferences.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/testing/temp_folder.h"
#include "guidance/hint_manager.h"
#include "level/interactables/interactable_collection.h"
#include "level/minigame/kv_counter.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"
#include "level/tasks/task_collection.h"
#include "level/zones/zoom_zone_controller.h"
#include "puzzles/boards/kv_empty_slot_puzzle.h"
#include "puzzles/boards/kv_match3.h"
#include "puzzles/boards/kv_picross_minigame.h"
#include "puzzles/boards/kv_sokoban.h"
#include "puzzles/boards/kv_sudoku.h"
#include "shell/level_manager.h"
#include "shell/level_order.h"
#include "shell/shell_test_fixture.h"
#include "shell/single_level.h"

namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::Eq;
using engine::Preferences;
namespace fs = std::filesystem;

constexpr double kScriptFrame = engine::HeadlessRunner::kDefaultFrame;
constexpr const char* kOffice = "Office_01_05";

fs::path SourceFolder() {
  const char* source = std::getenv("ESCAPE_ROOM_SOURCE_DIR");
  return fs::path(source && *source ? source : ".");
}

// The lines the office's own reactions and the task script write, in order.
bool IsOfficeLine(const std::string& line) {
  for (const char* part : {"lamp lights", "The door swings open", "Minigame condition completed", "KV: Finished counter"})
    if (line.find(part) != std::string::npos) return true;
  return false;
}

class SamplePuzzleOfficeTest : public shell_testing::ShellFixture {
 protected:
  SamplePuzzleOfficeTest() {
    engine::Paths::SetContentFolder(SourceFolder() / "content");
    UseDataFolder(data.path());
  }
  ~SamplePuzzleOfficeTest() override {
    RestartEngine();
    engine::Paths::SetDataFolder({});
    engine::Paths::SetContentFolder("content");
  }

  void UseDataFolder(const fs::path& folder) {
    engine::Paths::SetDataFolder(folder);
    RestartEngine();
  }

  // A first launch on fresh saves that marks every office before this one won, as the scripts of
  // those offices leave it; the next launch's Play opens this office.
  void ReachTheOffice(const std::string& name = kOffice) {
    Launch();
    ASSERT_NE(LevelOrder::instance.get(), nullptr);
    const SingleLevel* office = nullptr;
    for (const auto& level : LevelOrder::instance->defaultLevels)
      if (level->levelName == name) office = level.get();
    ASSERT_NE(office, nullptr) << name << " is not in the play order";
    for (const auto& level : LevelOrder::instance->defaultLevels) {
      if (level->levelIndex < office->levelIndex) level->SetLevelState(SingleLevel::LevelState::Completed);
      if (level.get() == office) level->SetLevelState(SingleLevel::LevelState::Active);
    }
    RestartEngine();  // quits, saving
    log.Clear();
  }

  // A launch playing `source` as `escape-room --script` does.
  void Play(std::unique_ptr<engine::ScriptedInputSource> source) {
    ASSERT_TRUE(source);
    const uint64_t last = source->lastFrame();
    engine().GetSystem<engine::InputSystem>().SetSource(std::move(source));
    Launch(int(last) + 1);
  }
  void PlayScript(const std::string& name) {
    std::string error;
    auto source = engine::ScriptedInputSource::Load((SourceFolder() / "content/scripts" / name).string(), &error);
    ASSERT_TRUE(source) << error;
    Play(std::move(source));
  }
  void Launch(int frames = 180) {
    ResetStatics();
    ASSERT_TRUE(engine::ContentSystem::Get().LoadScene());
    RunFrames(frames, kScriptFrame);
  }

  int Finished() const { return log.Count("LEVEL FINISHED REACTION FINISH LEVEL NORMAL"); }
  std::vector<std::string> OfficeLines() const {
    std::vector<std::string> out;
    for (const engine::LogLine& line : log.lines())
      if (IsOfficeLine(line.text)) out.push_back(line.text);
    return out;
  }
  engine::SceneObject* Interactable(const std::string& name) {
    for (auto* c : scene().FindObjectsOfType<Interfaces::Interactable::InteractableCollection>(true))
      if (c->interactableName == name) return &c->gameObject();
    return nullptr;
  }
  bool LampLit(const std::string& lamp) {
    engine::SceneObject* o = scene().Find(lamp);
    return o && o->transform().Find("Lit")->gameObject().activeSelf();
  }
  const Interfaces::Tasks::SingleTask* Task(const std::string& name) const {
    const LevelManager* loader = LevelManager::instance.get();
    if (!loader || !loader->singleLevel) return nullptr;
    for (const auto& group : loader->singleLevel->taskCollection)
      for (const auto& task : group->tasks)
        if (task.taskName.find(name) != std::string::npos) return &task;
    return nullptr;
  }

  engine::testing::TempFolder data;
};

// The script wins the office through the input system whatever the random state (the match-3
// board refills at random), with the same reactions in the same order: each puzzle is finished
// once, its lamp lights once, the door opens after the fifth.
TEST_F(SamplePuzzleOfficeTest, TheScriptWinsTheOfficeTheSameWayWhateverTheRandomState) {
  std::vector<std::string> first;
  for (uint64_t seed : {1u, 77u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::testing::TempFolder fresh;
    UseDataFolder(seed == 1 ? data.path() : fresh.path());
    ReachTheOffice();
    engine::Random::InitState(seed);
    PlayScript("level5.txt");
    EXPECT_EQ(Finished(), 1) << log.Dump();
    EXPECT_THAT(Preferences::GetString("LevelStateOffice01Office_01_05"), AnyOf(Eq("Completed"), Eq("FinalFinished")));
    const std::vector<std::string> lines = OfficeLines();
    const char* kDone = "Minigame condition completed";
    EXPECT_THAT(lines, ElementsAre(kDone, "The crate lamp lights", kDone, "The grid lamp lights",  //
                                   kDone, "The game box lamp lights", kDone, "The tile lamp lights",  //
                                   kDone, "The frame lamp lights",
                                   "KV: Finished counter on Door lock", kDone, "The door swings open"))
        << log.Dump();
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
    EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();
    if (first.empty()) first = lines;
    EXPECT_EQ(lines, first);
  }
}

// Each close-up makes its puzzle the current minigame while it is open; the puzzle's own finish,
// or the help dialog's minigame skip, completes its task, lights its lamp alone, closes the
// close-up and counts the door lock down, and the door stays shut.
TEST_F(SamplePuzzleOfficeTest, EachSolvedOrSkippedPuzzleLightsItsLampAndClosesItsCloseUp) {
  struct Case {
    const char* puzzle;  // the minigame's interactable name
    const char* entry;   // the tap on the room that opens its close-up
    const char* task;
    const char* lamp;
    std::function<void(engine::SceneObject&)> solve;
  };
  const Case cases[] = {
      {"Sokoban", "press 366 259", "Push the block", "Crate lamp",
       [](engine::SceneObject& o) { o.GetComponent<KvSokoban>()->FinishMinigame(true); }},
      {"Nonogram", "press 420 734", "Fill in the picture", "Grid lamp",
       [](engine::SceneObject& o) { o.GetComponent<KvPicrossMinigame>()->FinishMinigame(true); }},
      {"Match3", "press 1500 259", "Collect the gems", "Game box lamp",
       [](engine::SceneObject& o) { o.GetComponent<KvMatch3>()->FinishMinigame(true); }},
      {"Latin square", "press 1446 734", "Set the tiles", "Tile lamp",
       [](engine::SceneObject& o) { o.GetComponent<KvSudoku>()->FinishMinigame(true); }},
      {"Sliding blocks", "press 646 670", "Put the picture", "Frame lamp",
       [](engine::SceneObject& o) { o.GetComponent<KvEmptySlotPuzzle>()->FinishMinigame(true); }},
  };
  const char* lamps[] = {"Crate lamp", "Grid lamp", "Game box lamp", "Tile lamp", "Frame lamp"};
  ReachTheOffice();
  for (size_t run = 0; run < 2 * std::size(cases); ++run) {
    const Case& c = cases[run % std::size(cases)];
    const bool skip = run >= std::size(cases);
    SCOPED_TRACE(std::string(c.puzzle) + (skip ? " skipped" : " solved"));
    RestartEngine();
    log.Clear();
    std::string error;
    Play(engine::ScriptedInputSource::Parse("240 press 960 420\n+2 release\n+60 " + std::string(c.entry) +
                                                "\n+2 release\n+60 hold 1\n",
                                            "open", &error));
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(LevelManager::instance->singleLevel->levelName, kOffice);
    engine::SceneObject* puzzle = Interactable(c.puzzle);
    ASSERT_NE(puzzle, nullptr);
    ASSERT_TRUE(puzzle->activeInHierarchy());
    auto* marker = puzzle->GetComponent<MinigameObject>();
    EXPECT_EQ(MinigameController::instance->currentMinigame.get(), marker);
    ASSERT_TRUE(MinigameController::instance->IsMiniGameActive());

    if (skip) {
      HintManager::instance->SkipMiniGameClicked();
    } else {
      c.solve(*puzzle);
    }
    RunFor(2, kScriptFrame);
    EXPECT_EQ(marker->isActive, skip);  // a skip leaves the puzzle playable
    ASSERT_NE(Task(c.task), nullptr);
    EXPECT_TRUE(Task(c.task)->isCompleted);
    for (const char* lamp : lamps) EXPECT_EQ(LampLit(lamp), std::string(lamp) == c.lamp) << lamp;
    EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up is still open";
    EXPECT_EQ(Interactable("Door lock")->GetComponent<KvCounter>()->counter.currentCounterValue, 4);
    EXPECT_FALSE(Interactable("Doorway")->activeSelf());
    EXPECT_EQ(Finished(), 0);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
}

// The timing office (content/levels/office_01_07): five close-ups holding sequence and timing
// puzzles, won by its script through the input system, the timing puzzles by the script's frames.
// Each puzzle is finished once and lights its lamp; the fifth lamp opens the door.
TEST_F(SamplePuzzleOfficeTest, TheTimingOfficeIsWonByItsScriptPuzzleByPuzzle) {
  ReachTheOffice("Office_01_07");
  PlayScript("level7.txt");
  EXPECT_EQ(Finished(), 1) << log.Dump();
  EXPECT_EQ(Preferences::GetString("LevelStateOffice01Office_01_07"), "FinalFinished");
  const char* kDone = "Minigame condition completed";
  EXPECT_THAT(OfficeLines(), ElementsAre(kDone, "The signal lamp lights", kDone, "The star lamp lights",  //
                                         kDone, "The watch lamp lights", kDone, "The gauge lamp lights",  //
                                         kDone, "The mixer lamp lights", "KV: Finished counter on Lamp lock", kDone, "The door swings open"))
      << log.Dump();
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();
}

// A wrong attempt at each close-up of the timing office wins nothing, and the close-up can be
// played again at once: a right attempt after it lights the lamp.
TEST_F(SamplePuzzleOfficeTest, TheTimingOfficesPuzzlesTakeAnotherAttemptAfterAWrongOne) {
  struct Case {
    const char* name;
    const char* lamp;
    std::string play;  // from the room: a wrong attempt, then a right one
  };
  const Case cases[] = {
      {"keys out of order, then in order", "Signal lamp",
       "+60 press 420 713\n+2 release\n+60 press 884 454\n+2 release\n+20 press 733 454\n+2 release\n"
       "+60 press 884 454\n+2 release\n+20 press 1187 454\n+2 release\n+20 press 733 454\n+2 release\n"
       "+20 press 1036 454\n+2 release\n"},
      {"the stars in a wrong order, then right", "Star lamp",
       "+60 press 1457 724\n+2 release\n+60 press 701 389\n+2 release\n+20 press 960 497\n+2 release\n"
       "+20 press 830 691\n+2 release\n+20 press 1090 691\n+2 release\n+20 press 1219 389\n+2 release\n"
       "+60 press 701 389\n+2 release\n+20 press 830 691\n+2 release\n+20 press 960 497\n+2 release\n"
       "+20 press 1090 691\n+2 release\n+20 press 1219 389\n+2 release\n"},
      {"the stopwatch stopped at 2.3 s, then at 2.55 s", "Watch lamp",
       "+60 press 398 259\n+2 release\n+60 press 960 367\n+2 release\n+136 press 960 367\n+2 release\n"
       "+90 press 960 367\n+2 release\n+151 press 960 367\n+2 release\n"},
      {"the gauge let go at 2 s, then at 3.5 s", "Gauge lamp",
       "+60 press 1500 292\n+2 release\n+60 press 1198 410\n+120 release\n"
       "+150 press 1198 410\n+210 release\n"},
      {"the left slider past its mark, then back, then the right one", "Mixer lamp",
       "+60 press 647 648\n+2 release\n+60 press 744 423\n+3 move 744 550\n+3 move 744 657\n+30 release\n"
       "+30 press 744 657\n+3 move 744 620\n+3 move 744 579\n+30 release\n"
       "+30 press 1176 540\n+3 move 1176 500\n+3 move 1176 462\n+30 release\n"},
  };
  const char* lamps[] = {"Signal lamp", "Star lamp", "Watch lamp", "Gauge lamp", "Mixer lamp"};
  ReachTheOffice("Office_01_07");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    log.Clear();
    std::string error;
    Play(engine::ScriptedInputSource::Parse("240 press 960 420\n+2 release\n" + c.play + "+120 hold 1\n", c.name, &error));
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(LevelManager::instance->singleLevel->levelName, "Office_01_07");
    RunFor(2, kScriptFrame);  // the lamp's reaction closes the close-up
    EXPECT_EQ(log.Count("Minigame condition completed"), 1) << log.Dump();
    for (const char* lamp : lamps) EXPECT_EQ(LampLit(lamp), std::string(lamp) == c.lamp) << lamp;
    EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up is still open";
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
}

}  // namespace
