#include "puzzles/boards/kv_picross_minigame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Clues = std::vector<std::vector<int>>;

std::string CluesJson(const Clues& clues) {
  std::string out = "[";
  for (size_t i = 0; i < clues.size(); ++i) {
    out += std::string(i ? ", " : "") + "{\"number\": [";
    for (size_t b = 0; b < clues[i].size(); ++b) out += (b ? ", " : "") + std::to_string(clues[i][b]);
    out += "]}";
  }
  return out + "]";
}

// One cell to fill, at (-2, 2): one tap solves it.
MINIGAME_CONTRACT(KvPicrossMinigame, {.board = R"({
  "assets": [{"type": "Sprite", "id": "select", "name": "Select"}],
  "objects": [{"name": "Picross", "components": [{"type": "KvPicrossMinigame", "fields": {
     "startPosition": {"ref": "start"}, "cellSize": 1, "select": {"ref": "select"},
     "rowNumbers": [{"number": [1]}], "colNumbers": [{"number": [1]}]}}],
   "children": [{"id": "start", "name": "Start", "position": [-2, 2, 0]}]}]})",
                                      .solve = [](MinigameHarness& h, KvPicrossMinigame&) { h.TapAt({-2, 2, 0}); }});

// A nonogram whose cell (r, c) stands at world (c - 2, 2 - r), one unit apart; the reset button
// at (4, 0). Every clue's sum events are noted in the journal ("row 1 over", "col 0 under").
class PicrossTest : public MinigameHarness {
 public:
  KvPicrossMinigame* Board(const Clues& rows, const Clues& cols, const std::string& extra = "") {
    const std::string json = R"({
      "assets": [
        {"type": "Sprite", "id": "blank", "name": "Blank"}, {"type": "Sprite", "id": "select", "name": "Select"},
        {"type": "Sprite", "id": "locked", "name": "Locked"}, {"type": "Sprite", "id": "correct", "name": "Correct"},
        {"type": "Sprite", "id": "wrong", "name": "Wrong"}],
      "objects": [
        {"id": "reset", "name": "Reset", "position": [4, 0, 0], "components": [{"type": "BoxCollider2D"}]},
        {"name": "Picross", "components": [{"type": "KvPicrossMinigame", "fields": {
           "startPosition": {"ref": "start"}, "cellSize": 1, "resetButton": {"ref": "reset"},
           "defaultStart": {"ref": "blank"}, "select": {"ref": "select"}, "locked": {"ref": "locked"},
           "correct": {"ref": "correct"}, "wrong": {"ref": "wrong"}, "rowNumbers": )" +
                             CluesJson(rows) + R"(, "colNumbers": )" + CluesJson(cols) + extra + R"(}}],
         "children": [{"id": "start", "name": "Start", "position": [-2, 2, 0]}]}]})";
    if (!Author(json)) return nullptr;
    board = scene().Find("Picross")->GetComponent<KvPicrossMinigame>();
    AddMarker(&board->gameObject(), "Picross");
    Note(board->onFinish, "onFinish");
    Note(board->onReset, "onReset");
    for (size_t i = 0; i < board->rowNumbers.size(); ++i) {
      Note(board->rowNumbers[i].onSumOver, "row " + std::to_string(i) + " over");
      Note(board->rowNumbers[i].onSumUnder, "row " + std::to_string(i) + " under");
    }
    for (size_t i = 0; i < board->colNumbers.size(); ++i) {
      Note(board->colNumbers[i].onSumOver, "col " + std::to_string(i) + " over");
      Note(board->colNumbers[i].onSumUnder, "col " + std::to_string(i) + " under");
    }
    Step();  // set-up
    return board;
  }

  static engine::Vector3 At(int r, int c) { return {float(c - 2), float(2 - r), 0}; }
  void Tap(int r, int c) { TapAt(At(r, c)); }
  KvPicrossMinigame::Cell& CellAt(int r, int c) { return board->cell[size_t(r)][size_t(c)]; }
  std::string SpriteAt(int r, int c) {
    const engine::Sprite* s = CellAt(r, c).renderer->sprite.get();
    return s ? s->name() : "none";
  }
  // The target picture, one string per row ('#' a target cell).
  std::vector<std::string> Target() {
    std::vector<std::string> out;
    for (const auto& line : board->cell) {
      std::string row;
      for (const auto& c : line) row += c.correctState ? '#' : '.';
      out.push_back(row);
    }
    return out;
  }

  KvPicrossMinigame* board = nullptr;
};

// The runs of filled cells of a line ('#'), in order.
std::vector<int> RunsOf(const std::string& line) {
  std::vector<int> runs;
  int run = 0;
  for (char c : line + ".") {
    if (c == '#') {
      ++run;
    } else if (run > 0) {
      runs.push_back(run);
      run = 0;
    }
  }
  return runs;
}
Clues RowClues(const std::vector<std::string>& picture) {
  Clues out;
  for (const std::string& row : picture) out.push_back(RunsOf(row));
  return out;
}
Clues ColClues(const std::vector<std::string>& picture) {
  Clues out;
  for (size_t c = 0; c < picture[0].size(); ++c) {
    std::string col;
    for (const std::string& row : picture) col += row[c];
    out.push_back(RunsOf(col));
  }
  return out;
}
// How many pictures fit the clues, counted up to `limit`: every row's fits, row by row, with the
// columns' runs so far kept within their clues.
int CountPictures(const Clues& rows, const Clues& cols, int limit = 2) {
  const int width = int(cols.size());
  std::vector<std::vector<std::string>> fits(rows.size());
  for (size_t r = 0; r < rows.size(); ++r)
    for (int mask = 0; mask < (1 << width); ++mask) {
      std::string line;
      for (int c = 0; c < width; ++c) line += (mask >> c) & 1 ? '#' : '.';
      if (RunsOf(line) == rows[r]) fits[r].push_back(line);
    }
  std::vector<std::string> picture;
  int found = 0;
  auto columnsHold = [&](bool whole) {
    for (int c = 0; c < width; ++c) {
      std::string col;
      for (const std::string& row : picture) col += row[size_t(c)];
      const std::vector<int> runs = RunsOf(col);
      if (whole) {
        if (runs != cols[size_t(c)]) return false;
        continue;
      }
      // Closed runs must be the clue's first ones; the open one no longer than the next block.
      if (runs.size() > cols[size_t(c)].size()) return false;
      for (size_t k = 0; k < runs.size(); ++k) {
        const bool open = k + 1 == runs.size() && col.back() == '#';
        if (open ? runs[k] > cols[size_t(c)][k] : runs[k] != cols[size_t(c)][k]) return false;
      }
    }
    return true;
  };
  std::function<void()> place = [&] {
    if (found >= limit) return;
    if (picture.size() == rows.size()) {
      found += columnsHold(true) ? 1 : 0;
      return;
    }
    for (const std::string& line : fits[picture.size()]) {
      picture.push_back(line);
      if (columnsHold(false)) place();
      picture.pop_back();
    }
  };
  place();
  return found;
}

const Clues kExampleRows = {{5}, {1}, {5}, {1}, {5}};
const Clues kExampleCols = {{3, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 3}};

TEST_F(PicrossTest, TheCluesYieldTheFirstPictureOfTheSearch) {
  ASSERT_NE(Board(kExampleRows, kExampleCols), nullptr);
  EXPECT_THAT(Target(), ElementsAre("#####", "#....", "#####", "....#", "#####"));
  EXPECT_THAT(board->rowNumbersBackTrack, ElementsAre(3, 1));
  EXPECT_EQ(board->remainingCorrectCell, 17);
  EXPECT_EQ(board->remainingCorrectCellCopy, 17);
  EXPECT_EQ(board->rowNumbers[2].sum, 5);
  EXPECT_EQ(board->colNumbers[1].sum, 3);
  // The cells: named by place, laid out from the start position, unselected without a sprite.
  engine::SceneObject* cellObject = &CellAt(1, 3).renderer->gameObject();
  EXPECT_EQ(cellObject->name(), "[1,3]");
  engine::testing::ExpectNear(cellObject->transform().position(), At(1, 3));
  EXPECT_EQ(SpriteAt(1, 3), "none");
  EXPECT_TRUE(CellAt(0, 4).skipReset);
  EXPECT_FALSE(CellAt(1, 0).skipReset);
}

TEST_F(PicrossTest, DeterminedRowsAreLaidOutBeforeTheSearchAndNeverCleared) {
  // Row 0 is one block of the width, row 1 two blocks that fill it with one gap; row 2 is free
  // and its only fit is the middle column.
  ASSERT_NE(Board({{5}, {2, 2}, {1}}, {{2}, {2}, {1, 1}, {2}, {2}}), nullptr);
  EXPECT_THAT(Target(), ElementsAre("#####", "##.##", "..#.."));
  EXPECT_THAT(board->rowNumbers[1].start, ElementsAre(0, 3));
  EXPECT_THAT(board->rowNumbers[2].start, ElementsAre(2));
  EXPECT_THAT(board->rowNumbersBackTrack, ElementsAre(2));
  for (int c = 0; c < 5; ++c) EXPECT_TRUE(CellAt(0, c).skipReset);
  EXPECT_FALSE(CellAt(1, 2).skipReset);
}

TEST_F(PicrossTest, TheColumnTestCountsRunsOverTheWholeColumn) {
  // One column of five cells with the clue [3]; the rows have no blocks.
  ASSERT_NE(Board({{}, {}, {}, {}, {}}, {{3}}), nullptr);
  struct Case {
    std::set<int> targets;
    int row;
    bool passes;
  };
  const Case cases[] = {
      {{0, 2}, 0, false},       // two runs against one block, though row 1 could join them
      {{2}, 2, true},           // a run still open may grow
      {{0, 1, 2}, 1, true},     // the block, closed below
      {{0, 1, 2, 3}, 3, false}, // longer than the block
      {{4}, 4, false},          // a run at the bottom edge must be the whole block
      {{2, 3, 4}, 4, true},
      {{0, 1}, 0, true},
  };
  for (const Case& c : cases) {
    for (int r = 0; r < 5; ++r) CellAt(r, 0).correctState = c.targets.count(r) > 0;
    EXPECT_EQ(board->ColConditionCorrect(c.row, 0), c.passes) << "row " << c.row << ", " << c.targets.size() << " cells";
  }
}

TEST_F(PicrossTest, TapsFlipCellsAndTheCountAndACompleteRowLocks) {
  ASSERT_NE(Board(kExampleRows, kExampleCols), nullptr);
  Tap(1, 1);
  EXPECT_TRUE(CellAt(1, 1).currentState);
  EXPECT_EQ(SpriteAt(1, 1), "Select");
  EXPECT_EQ(board->remainingCorrectCell, 18);
  Tap(1, 1);
  EXPECT_FALSE(CellAt(1, 1).currentState);
  EXPECT_EQ(SpriteAt(1, 1), "none");
  EXPECT_EQ(board->remainingCorrectCell, 17);
  EXPECT_TRUE(input->isBlockerActive());

  Tap(1, 0);  // row 1 now agrees: it locks; column 0 does not
  EXPECT_EQ(board->remainingCorrectCell, 16);
  EXPECT_EQ(SpriteAt(1, 0), "Correct");
  EXPECT_FALSE(CellAt(1, 0).renderer->gameObject().GetComponent<engine::Collider2D>()->enabled());
  for (int c = 1; c < 5; ++c) {
    EXPECT_TRUE(CellAt(1, c).locked) << c;
    EXPECT_EQ(SpriteAt(1, c), "Locked") << c;
  }
  EXPECT_FALSE(CellAt(0, 0).locked);
  EXPECT_EQ(SpriteAt(0, 0), "none");
  Tap(1, 0);  // no collider any more: nothing
  EXPECT_TRUE(CellAt(1, 0).currentState);
  EXPECT_EQ(board->remainingCorrectCell, 16);
}

TEST_F(PicrossTest, ALockedEmptyCellBlinksThreeTimesAndGivesTheInputBack) {
  ASSERT_NE(Board(kExampleRows, kExampleCols), nullptr);
  Tap(1, 0);
  PressAt(At(1, 2));
  auto* renderer = CellAt(1, 2).renderer.get();
  EXPECT_EQ(SpriteAt(1, 2), "Wrong");
  EXPECT_FALSE(input->isBlockerActive());
  ReleaseTouch();
  int peaks = 0;
  bool rising = true;
  float last = renderer->alpha();
  for (int f = 0; f < 94; ++f) {
    Step();
    const float a = renderer->alpha();
    if (rising && a < last) ++peaks;
    rising = a >= last;
    last = a;
    EXPECT_FALSE(board->canClick);
  }
  // 96 steps of 1/64 s since the press: the blink's 1.5 s are up; it ends in the next frame.
  EXPECT_EQ(peaks, 3);
  EXPECT_FALSE(input->isBlockerActive());
  Step();
  EXPECT_TRUE(input->isBlockerActive());
  EXPECT_TRUE(board->canClick);
  EXPECT_EQ(SpriteAt(1, 2), "Locked");
  EXPECT_EQ(renderer->alpha(), 1);
  EXPECT_FALSE(CellAt(1, 2).currentState);
}

TEST_F(PicrossTest, WithoutBlinksTheCellStaysTransparentForTheWholeTime) {
  ASSERT_NE(Board(kExampleRows, kExampleCols, R"(, "wrongAnimBlink": 0)"), nullptr);
  Tap(1, 0);
  Tap(1, 4);
  auto* renderer = CellAt(1, 4).renderer.get();
  for (int f = 0; f < 90; ++f) {
    EXPECT_EQ(renderer->alpha(), 0) << f;
    Step();
  }
  RunFor(0.1);
  EXPECT_EQ(renderer->alpha(), 1);
  EXPECT_TRUE(input->isBlockerActive());
}

TEST_F(PicrossTest, ALineGoingOverItsSumAndBackFiresEachEventOnce) {
  ASSERT_NE(Board(kExampleRows, kExampleCols), nullptr);
  Tap(1, 1);
  EXPECT_THAT(TakeJournal(), IsEmpty());
  Tap(1, 2);  // row 1 sums to 1
  EXPECT_THAT(TakeJournal(), ElementsAre("row 1 over"));
  Tap(1, 3);
  Tap(1, 3);
  EXPECT_THAT(TakeJournal(), IsEmpty());
  Tap(1, 2);
  EXPECT_THAT(TakeJournal(), ElementsAre("row 1 under"));
  Tap(1, 1);
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(PicrossTest, TheLastAgreeingCellFinishesWithoutASumEvent) {
  // Target "##" / "#.".
  ASSERT_NE(Board({{2}, {1}}, {{2}, {1}}), nullptr);
  Tap(1, 1);  // wrong
  Tap(1, 0);  // row 1 over its sum of 1
  Tap(0, 0);
  Tap(0, 1);  // column 1 over
  EXPECT_THAT(TakeJournal(), ElementsAre("row 1 over", "col 1 over"));
  EXPECT_EQ(board->remainingCorrectCell, 1);
  Tap(1, 1);  // clearing the wrong cell solves the board
  EXPECT_THAT(TakeJournal(), ElementsAre("onFinish", "complete Picross"));
  EXPECT_TRUE(input->isBlockerActive());
  EXPECT_FALSE(board->canClick);
  Tap(1, 1);
  TapAt({4, 0, 0});  // the reset button too
  EXPECT_FALSE(CellAt(1, 1).currentState);
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(PicrossTest, ResetUnlocksEverythingAndTellsEveryLine) {
  ASSERT_NE(Board({{2}, {1}}, {{2}, {1}}), nullptr);
  Tap(1, 1);  // wrong
  Tap(0, 1);  // column 1 over
  Tap(0, 0);  // row 0 locks
  EXPECT_FALSE(CellAt(0, 0).renderer->gameObject().GetComponent<engine::Collider2D>()->enabled());
  EXPECT_THAT(TakeJournal(), ElementsAre("col 1 over"));
  TapAt({4, 0, 0});  // the reset button
  EXPECT_THAT(TakeJournal(), ElementsAre("onReset", "row 0 under", "row 1 under", "col 0 under", "col 1 under"));
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      EXPECT_FALSE(CellAt(r, c).currentState);
      EXPECT_FALSE(CellAt(r, c).locked);
      EXPECT_EQ(SpriteAt(r, c), "none");
      EXPECT_TRUE(CellAt(r, c).renderer->gameObject().GetComponent<engine::Collider2D>()->enabled());
    }
  }
  EXPECT_THAT(Target(), ElementsAre("##", "#."));
  EXPECT_EQ(board->remainingCorrectCell, 3);
  EXPECT_TRUE(input->isBlockerActive());
  Tap(1, 1);
  Tap(0, 1);  // over its sum again after the reset
  EXPECT_THAT(TakeJournal(), ElementsAre("col 1 over"));
}

TEST_F(PicrossTest, CluesWithoutAPictureAreReportedAndNeverSolve) {
  ASSERT_NE(Board({{1}, {1}}, {{}, {}}), nullptr);
  EXPECT_EQ(log.CountContaining("no picture fits the clues", engine::LogLevel::Error), 1);
  EXPECT_THAT(Target(), ElementsAre("..", ".."));
  Tap(0, 0);
  Tap(0, 0);
  EXPECT_EQ(board->remainingCorrectCell, 0);
  EXPECT_EQ(Count("complete Picross"), 0);
  EXPECT_TRUE(board->canClick);
}

// Random pictures of the board sizes in use, their clues authored: the target must agree with
// every clue, and where the clues allow one picture only, a player filling it in wins.
TEST_F(PicrossTest, BoardsOfRandomPicturesGetATargetTheCluesAllow) {
  struct Size {
    int rows, cols, boards;
  };
  int unique = 0, broken = 0, missed = 0;
  for (const Size size : {Size{5, 5, 150}, Size{4, 6, 50}, Size{6, 5, 50}}) {
    for (int seed = 1; seed <= size.boards; ++seed) {
      std::mt19937 rng(uint32_t(seed * 7919 + size.cols));
      const double density = 0.35 + 0.15 * double(seed % 3);
      std::vector<std::string> picture(size_t(size.rows), std::string(size_t(size.cols), '.'));
      for (std::string& row : picture)
        for (char& c : row) c = std::uniform_real_distribution<double>(0, 1)(rng) < density ? '#' : '.';
      const std::string what = ::testing::PrintToString(picture);
      SCOPED_TRACE(what);
      log.Clear();
      ASSERT_NE(Board(RowClues(picture), ColClues(picture)), nullptr);
      EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
      EXPECT_EQ(RowClues(Target()), RowClues(picture));
      EXPECT_EQ(ColClues(Target()), ColClues(picture));
      broken += log.CountContaining("the searched picture breaks a clue", engine::LogLevel::Warning);
      missed += log.CountContaining("the search found no picture", engine::LogLevel::Warning);
      if (CountPictures(RowClues(picture), ColClues(picture)) == 1) {
        ++unique;
        TakeJournal();
        for (int r = 0; r < size.rows; ++r)
          for (int c = 0; c < size.cols; ++c)
            if (picture[size_t(r)][size_t(c)] == '#') Tap(r, c);
        EXPECT_THAT(TakeJournal(), ::testing::Contains("complete Picross"));
        RunFor(2);  // a blink, had a tap met a locked cell, ends and gives the input back
      }
      scene().DestroyImmediate(&board->gameObject());
      scene().DestroyImmediate(scene().Find("Reset"));
    }
  }
  EXPECT_GT(unique, 100);  // the play is tried on most boards
  EXPECT_GT(broken, 0);    // the search's own picture broke a clue on some boards
  EXPECT_GT(missed, 0);    // and found none on others
}

TEST_F(PicrossTest, ASearchedPictureThatAgreesWithTheCluesIsKept) {
  // The clues allow two pictures; the search finds this one first, an exact solve the other.
  const std::vector<std::string> picture = {"..#...", "#..#..", ".#..#.", "##.#.#", ".#..#."};
  ASSERT_NE(Board(RowClues(picture), ColClues(picture)), nullptr);
  EXPECT_EQ(Target(), picture);
  EXPECT_EQ(CountPictures(RowClues(picture), ColClues(picture)), 2);
  EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0);
  EXPECT_THAT(board->rowNumbers[3].start, ElementsAre(0, 3, 5));
}

TEST_F(PicrossTest, APictureTheSearchCannotFindIsSolvedExactlyWithAWarning) {
  // Column 0's clue is [3] and row 2 is determined: setting row 0 at column 0 makes two runs
  // against one block (row 1 not yet set), and at column 1 two against column 1's [1], so the
  // search never accepts the only picture.
  ASSERT_NE(Board({{1}, {1}, {2}, {}, {}}, {{3}, {1}}), nullptr);
  EXPECT_THAT(Target(), ElementsAre("#.", "#.", "##", "..", ".."));
  EXPECT_EQ(log.CountContaining("the search found no picture; the clues were solved exactly instead",
                                engine::LogLevel::Warning), 1);
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_THAT(board->rowNumbers[1].start, ElementsAre(0));
  EXPECT_EQ(board->remainingCorrectCell, 4);
  for (auto [r, c] : {std::pair{0, 0}, {1, 0}, {2, 0}, {2, 1}}) Tap(r, c);
  EXPECT_THAT(TakeJournal(), ElementsAre("onFinish", "complete Picross"));
}

TEST_F(PicrossTest, PlayGateSkipAndEditorFinish) {
  ASSERT_NE(Board({{2}, {1}}, {{2}, {1}}), nullptr);
  board->SetCanPlay(false);
  Tap(0, 0);
  EXPECT_FALSE(CellAt(0, 0).currentState);
  board->SetCanPlay(true);
  input->MiniGameSkipped("Picross");
  TapAt({6, 3, 0});  // nothing there
  Tap(0, 0);
  EXPECT_TRUE(CellAt(0, 0).currentState);
  board->FinishMinigame(true);
  EXPECT_EQ(log.Count("<color=yellow>Nije bio moguc poziv Finish eventa.</color>"), 1);
  EXPECT_THAT(TakeJournal(), ElementsAre("complete Picross"));
}

}  // namespace
}  // namespace minigame_testing
