#include "puzzles/tokens/kv_slide_puzzle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A 3 x 3 grid of cells 1.5 apart (cell 0 at (-1.5, 1.5), cell 4 at the origin). Tile A starts on
// cell 4 and tile B on cell 1, both at angle 0; solved with A on cell 5 at 0 and B on cell 1 at
// 90 (every other cell empty). Taps turn by 90 over 0.25 s; slides take 0.25 s.
GridBoard SlidePuzzleGrid() {
  GridBoard grid(3, 3);
  grid.Origin({-1.5f, 1.5f}).Spacing(1.5f).Piece(4, "A").Piece(1, "B");
  return grid;
}

std::string SlidePuzzleBoard(const Json& extra = Json::object()) {
  const GridBoard grid = SlidePuzzleGrid();
  Json cells = Json::array();
  for (int n = 0; n < grid.count(); ++n) {
    Json c{{"slot", grid.CellRef(n)}};
    if (n == 5) c["correctTile"] = GridBoard::Ref("tileA");
    if (n == 1) c.update({{"correctTile", GridBoard::Ref("tileB")}, {"correctAngle", 90}});
    cells.push_back(c);
  }
  Json fields{{"col", 3}, {"canPlay", true}, {"rotationTime", 0.25}, {"rotationAngle", 90},
              {"movementTime", 0.25}, {"grid", cells}};
  for (auto& [key, value] : extra.items()) fields[key] = value;
  Json doc = Json::parse(grid.Document({{"type", "KvSlidePuzzle"}, {"fields", fields}}));
  // The tiles get ids for the correct-tile links.
  for (Json& cell : doc["objects"][0]["children"])
    if (cell.contains("children"))
      for (Json& tile : cell["children"]) tile["id"] = "tile" + tile["name"].get<std::string>();
  return doc.dump();
}

MINIGAME_CONTRACT(KvSlidePuzzle, {.board = SlidePuzzleBoard(),
                                  .solve = [](MinigameHarness& h, KvSlidePuzzle&) {
                                    const GridBoard grid = SlidePuzzleGrid();
                                    h.TapAt(grid.At(1));  // B turns to 90
                                    h.RunFor(0.5);
                                    h.PressAt(grid.At(4));  // A slides to cell 5
                                    h.DragTo(grid.At(5));
                                    h.ReleaseTouch();
                                  },
                                  .lock = [](MinigameHarness& h, KvSlidePuzzle&) {
                                    h.TapAt(SlidePuzzleGrid().At(1));  // a turn of B
                                  }});

class SlidePuzzleTest : public MinigameHarness {
 public:
  KvSlidePuzzle* Board(const Json& extra = Json::object()) {
    board = AuthorComponent<KvSlidePuzzle>(SlidePuzzleBoard(extra));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Slide");
    AddStrayPuzzle();
    Note(board->onClickEvent, "click");
    Note(board->onSlide, "slide");
    Note(board->onFinish, "onFinish");
    Note(board->onReset, "reset");
    Step();
    return board;
  }
  // The name of the tile on cell n, or "-".
  std::string On(int n) const {
    const engine::SceneObject* t = board->grid[size_t(n)].Tile();
    return t ? t->name() : "-";
  }
  void Drag(int from, int to) {
    PressAt(grid.At(from));
    DragTo(grid.At(to));
    ReleaseTouch();
  }

  GridBoard grid = SlidePuzzleGrid();
  KvSlidePuzzle* board = nullptr;
};

TEST_F(SlidePuzzleTest, ADragSlidesOnlyOntoAnOrthogonalEmptyNeighbourInEitherTapMode) {
  struct Case {
    const char* what;
    int from, to;
    std::vector<std::string> journal;
    int aOn, bOn;  // where the tiles stand afterwards
  };
  const Case cases[] = {
      {"orthogonal empty", 4, 5, {"click", "slide"}, 5, 1},
      {"diagonal empty", 4, 8, {"click", "slide"}, 4, 1},
      {"two away", 1, 7, {"click", "slide"}, 4, 1},
      {"occupied", 4, 1, {"click"}, 4, 1},
  };
  for (const char* mode : {"Rotate", "MoveToEmpty"})
    for (const Case& c : cases) {
      ASSERT_NE(Board({{"onClick", mode}}), nullptr);
      TapEmpty();
      Drag(c.from, c.to);
      RunFor(0.5);
      EXPECT_EQ(TakeJournal(), c.journal) << mode << ", " << c.what;
      EXPECT_EQ(On(c.aOn), "A") << mode << ", " << c.what;
      EXPECT_EQ(On(c.bOn), "B") << mode << ", " << c.what;
      EXPECT_TRUE(board->canClick) << mode << ", " << c.what;
      EXPECT_TRUE(InputUnlocked()) << mode << ", " << c.what;
      scene().DestroyImmediate(scene().Find("Cells"));
      scene().DestroyImmediate(&board->gameObject());
      scene().DestroyImmediate(&stray->gameObject());
    }
}

TEST_F(SlidePuzzleTest, ADragSlidesWhileTheFingerIsDownAndTheHoldAfterTheLockSlidesNothingMore) {
  ASSERT_NE(Board(), nullptr);
  PressAt(grid.At(4));
  DragTo(grid.At(5));
  EXPECT_EQ(On(5), "A");  // moved under its new cell at once
  EXPECT_TRUE(InputLocked());
  EXPECT_EQ(stray->releases, 1);  // the lock lifted the finger
  EXPECT_EQ(board->startIndex, -1);
  RunFor(0.125);
  const engine::Vector3 half = board->grid[5].Tile()->transform().position();
  EXPECT_NEAR(half.x, 0.75f, 0.1f);
  RunFor(0.2);
  EXPECT_TRUE(InputUnlocked());
  DragTo(grid.At(2));  // the same finger goes on moving: no new press, no slide
  ReleaseTouch();
  RunFor(0.5);
  EXPECT_EQ(On(5), "A");
  EXPECT_EQ(On(2), "-");
  EXPECT_EQ(board->grid[5].Tile()->transform().position(), grid.At(5));
}

TEST_F(SlidePuzzleTest, ATapTurnsInRotateModeAndSlidesToTheFirstEmptyCellInTheOther) {
  ASSERT_NE(Board(), nullptr);
  // Four turns of 90 read back exactly 0.
  for (int k = 1; k <= 4; ++k) {
    PressAt(grid.At(4));
    HoldFor(20);  // however long the finger stays down
    ReleaseTouch();
    EXPECT_TRUE(InputLocked());
    RunFor(0.3);
    EXPECT_EQ(board->grid[4].TileAngle(), float(90 * (k % 4))) << k;
  }
  EXPECT_TRUE(InputUnlocked());
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "click", "click", "click"));

  board->onClick = KvSlidePuzzle::OnClick::MoveToEmpty;
  TapAt(grid.At(4));  // the first empty cell is 0: not a neighbour of 4
  RunFor(0.3);
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "slide"));
  EXPECT_EQ(On(4), "A");
  TapAt(grid.At(1));  // B is beside cell 0
  RunFor(0.3);
  EXPECT_EQ(On(0), "B");
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(SlidePuzzleTest, TheWinNeedsEveryTileAtItsExactAngleAndClosesTheBoardResetIncluded) {
  ASSERT_NE(Board(), nullptr);
  Drag(4, 5);
  RunFor(0.5);
  EXPECT_EQ(Count("onFinish"), 0);  // B still at 0, not 90
  board->gameObject().SendMessage("ResetPuzzle");  // as wiring calls it
  EXPECT_EQ(On(4), "A");
  EXPECT_EQ(board->grid[4].Tile()->transform().localPosition(), engine::Vector3());
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "slide", "reset"));

  TapAt(grid.At(1));
  RunFor(0.5);
  Drag(4, 5);
  RunFor(0.5);
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "click", "slide", "onFinish", "complete Slide"));
  EXPECT_FALSE(board->canClick);
  board->gameObject().SendMessage("ResetPuzzle");  // after the win: nothing
  EXPECT_EQ(On(5), "A");
  Drag(5, 4);
  RunFor(0.5);
  EXPECT_EQ(On(5), "A");
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(SlidePuzzleTest, ACorrectAngleOf360IsNeverMet) {
  ASSERT_NE(Board(), nullptr);
  board->grid[1].correctAngle = 360;
  for (int k = 0; k < 4; ++k) {
    TapAt(grid.At(1));
    RunFor(0.3);
  }
  Drag(4, 5);
  RunFor(0.5);
  EXPECT_EQ(board->grid[1].TileAngle(), 0);
  EXPECT_EQ(Count("onFinish"), 0);
  EXPECT_TRUE(board->canClick);
}

}  // namespace
}  // namespace minigame_testing
