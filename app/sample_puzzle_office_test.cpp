// The fifth office of the sample game (content/levels/office_01_05): five close-ups, each holding
// a board puzzle; a solved puzzle lights its lamp over the door and closes its close-up, and the
// five lamps open the door. Played from fresh saves by its script (content/scripts/level5.txt),
// and each close-up's puzzle finished on its own.

#include <gmock/gmock.h>
#include "app/sample_office_fixture.h"
#include "puzzles/boards/kv_empty_slot_puzzle.h"
#include "puzzles/boards/kv_match3.h"
#include "puzzles/boards/kv_picross_minigame.h"
#include "puzzles/boards/kv_sokoban.h"
#include "puzzles/boards/kv_sudoku.h"

namespace {

using namespace sample_office_testing;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::Eq;
using engine::Preferences;

constexpr const char* kOffice = "Office_01_05";

class SamplePuzzleOfficeTest : public SampleOfficeFixture {};

// The script wins the office through the input system whatever the random state (the match-3
// board refills at random), with the same reactions in the same order: each puzzle is finished
// once, its lamp lights once, the door opens after the fifth.
TEST_F(SamplePuzzleOfficeTest, TheScriptWinsTheOfficeTheSameWayWhateverTheRandomState) {
  std::vector<std::string> first;
  for (uint64_t seed : {1u, 77u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::testing::TempFolder fresh;
    UseDataFolder(seed == 1 ? data.path() : fresh.path());
    ReachTheOffice(kOffice);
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
  ReachTheOffice(kOffice);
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

}  // namespace
