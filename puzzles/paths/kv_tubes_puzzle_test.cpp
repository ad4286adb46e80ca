#include "puzzles/paths/kv_tubes_puzzle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "level/minigame/minigame_helpers.h"
#include "presentation/kv_sprite_fader.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using engine::testing::kFrame;

using Sides = KvTubesPuzzle::Sides;

// Piles of the tubes board: straight left-right, straight up-down, and an up-left bend.
constexpr engine::Vector3 kTubesHorizontalPile{-6, 2, 0};
constexpr engine::Vector3 kTubesVerticalPile{-6, 0, 0};
constexpr engine::Vector3 kTubesBendPile{-6, -2, 0};
constexpr engine::Vector3 kTubesRestart{6, -3, 0};

Sides TubesSide(char c) {
  switch (c) {
    case 'l': case '<': return Sides::left;
    case 'r': case '>': return Sides::right;
    case 'u': case '^': return Sides::up;
    case 'd': case 'v': return Sides::down;
    default: return Sides::none;
  }
}

// A tubes board from rows of cells written as two letters: ".." a free cell, "R>" an end of
// colour R (red) or B (blue) opening right ("<R", "R^", "Rv" the other sides), "lr" a piece already
// lying there with openings left and right (l, r, u, d); a third letter on an end gives it a
// piece's opening as well. Cells are 1.5 apart from (-1, 2.5).
// Each pile holds `amount` pieces; its digit holders have children "0".."4".
std::string TubesBoard(const std::vector<std::string>& rows, int amount = 3, float block = 0.5f) {
  std::vector<std::vector<std::string>> cells;
  for (const std::string& row : rows) {
    std::istringstream in(row);
    cells.emplace_back();
    for (std::string token; in >> token;) cells.back().push_back(token);
  }
  const int nRows = int(cells.size()), nCols = int(cells[0].size());
  GridBoard grid(nRows, nCols);
  grid.Origin({-1, 2.5f}).Spacing(1.5f);
  Json slots = Json::array();
  for (int r = 0; r < nRows; ++r)
    for (int c = 0; c < nCols; ++c) {
      const std::string& t = cells[size_t(r)][size_t(c)];
      Json s{{"slot", grid.CellRef(r * nCols + c)}};
      const size_t colour = t.find_first_of("RB");
      if (colour != std::string::npos) {
        s["isStartOrEndSlot"] = true;
        s["color"] = t[colour] == 'R' ? "red" : "blue";
        s["StartOrEndPipeDirection"] = int(TubesSide(t[1 - colour]));
        if (t.size() > 2) s["slotSideA"] = int(TubesSide(t[2]));  // an odd end with a piece's opening too
      } else if (t != "..") {
        s["isTaken"] = true;
        s["slotSideA"] = int(TubesSide(t[0]));
        s["slotSideB"] = int(TubesSide(t[1]));
      }
      slots.push_back(s);
    }
  auto digits = [](std::string id) {
    Json children = Json::array();
    for (int k = 0; k < 5; ++k) children.push_back({{"name", std::to_string(k)}});
    return Json{{"id", id}, {"name", id}, {"children", children}};
  };
  Json piles = Json::array(), pileObjects = Json::array();
  const struct {
    const char* id;
    engine::Vector3 at;
    Sides a, b;
  } kinds[] = {{"h", kTubesHorizontalPile, Sides::left, Sides::right},
               {"v", kTubesVerticalPile, Sides::up, Sides::down},
               {"b", kTubesBendPile, Sides::up, Sides::left}};
  for (const auto& k : kinds) {
    const std::string id = k.id;
    piles.push_back({{"piecesPileClick", GridBoard::Ref("pile_" + id)},
                     {"pieceSample", GridBoard::Ref("piece_" + id)},
                     {"availableAmount", amount},
                     {"currentAmountDigitsHolder", GridBoard::Ref("cur_" + id)},
                     {"availableAmountDigitsHolder", GridBoard::Ref("all_" + id)},
                     {"sideA", int(k.a)},
                     {"sideB", int(k.b)}});
    pileObjects.push_back({{"id", "pile_" + id},
                           {"name", "Pile_" + id},
                           {"position", {k.at.x, k.at.y, 0}},
                           {"components", {{{"type", "BoxCollider2D"}}}}});
    pileObjects.push_back(digits("cur_" + id));
    pileObjects.push_back(digits("all_" + id));
  }
  Json board{{"type", "KvTubesPuzzle"},
             {"fields",
              {{"canPlay", true},
               {"slots", slots},
               {"pieces", piles},
               {"colorBlocks",
                {{{"colorName", "red"}, {"colorBlockSample", GridBoard::Ref("redBlock")}},
                 {{"colorName", "blue"}, {"colorBlockSample", GridBoard::Ref("blueBlock")}}}},
               {"restartButton", GridBoard::Ref("restart")},
               {"orderInLayerWhilePlacing", 20},
               {"orderInLayerPlaced", 5},
               {"gridWidthAndHeight", {nCols, nRows}},
               {"BlockClickDurationColorFadeIn", block}}}};
  for (Json& p : pileObjects) grid.Extra(p);
  grid.Extra({{"id", "restart"},
              {"name", "Restart"},
              {"position", {kTubesRestart.x, kTubesRestart.y, 0}},
              {"components", {{{"type", "BoxCollider2D"}}}}});
  Json doc = Json::parse(grid.Document(board));
  Json templates = Json::array();
  for (const char* id : {"piece_h", "piece_v", "piece_b"})
    templates.push_back({{"id", id},
                         {"name", std::string("Piece_") + id[6]},
                         {"children", {{{"name", "Sprite"}, {"components", {{{"type", "SpriteRenderer"}}}}}}}});
  for (const char* id : {"redBlock", "blueBlock"})
    templates.push_back({{"id", id},
                         {"name", id},
                         {"components",
                          {{{"type", "SpriteRenderer"}},
                           {{"type", "KvSpriteFader"}, {"fields", {{"fadeInDuration", 0.25}}}}}}});
  doc["templates"] = templates;
  return doc.dump();
}

// A piece from a pile dragged onto a world point and let go there.
void DragTubeTo(MinigameHarness& h, engine::Vector3 pile, engine::Vector3 to) {
  h.PressAt(pile);
  h.DragTo(to, 4);
  h.ReleaseTouch();
}

std::vector<std::string> TubesContractRows() { return {"R> .. <R", "B> .. <B"}; }

// Both rows need one straight piece in the middle; the lock step joins the first open colour.
MINIGAME_CONTRACT(KvTubesPuzzle,
                  {.board = TubesBoard(TubesContractRows()),
                   .solve =
                       [](MinigameHarness& h, KvTubesPuzzle&) {
                         GridBoard grid(2, 3);
                         grid.Origin({-1, 2.5f}).Spacing(1.5f);
                         DragTubeTo(h, kTubesHorizontalPile, grid.At(0, 1));
                         h.RunFor(0.6);
                         DragTubeTo(h, kTubesHorizontalPile, grid.At(1, 1));
                       },
                   .lock = [](MinigameHarness& h, KvTubesPuzzle& board) {
                     GridBoard grid(2, 3);
                     grid.Origin({-1, 2.5f}).Spacing(1.5f);
                     DragTubeTo(h, kTubesHorizontalPile, grid.At(board.colorBlocks[0].isColored ? 1 : 0, 1));
                   }});

class TubesPuzzleTest : public MinigameHarness {
 public:
  KvTubesPuzzle* Board(const std::vector<std::string>& rows, int amount = 3, float block = 0.5f) {
    board = AuthorComponent<KvTubesPuzzle>(TubesBoard(rows, amount, block));
    if (!board) return nullptr;
    grid = GridBoard(int(rows.size()), int(board->gridWidthAndHeight.x));
    grid.Origin({-1, 2.5f}).Spacing(1.5f);
    AddMarker(&board->gameObject(), "Tubes");
    AddStrayPuzzle();
    Note(board->completed, "completed");
    Note(board->twoTubesConnectedRight, "connected");
    Note(board->restart, "restart");
    Note(board->tubePickedFromPile, "picked");
    Note(board->tubeDroppedOnSlot, "dropped");
    Step();
    return board;
  }
  // Removes the board so that the next one can be authored.
  void TubesClear() {
    for (const char* id : {"Cells", "Board", "Pile_h", "Pile_v", "Pile_b", "cur_h", "cur_v", "cur_b", "all_h", "all_v", "all_b", "Restart"})
      if (engine::SceneObject* o = scene().Find(id)) scene().DestroyImmediate(o);
  }
  void Drag(engine::Vector3 pile, int r, int c) { DragTubeTo(*this, pile, grid.At(r, c)); }
  // Each cell's colour, row by row ("-" for none).
  std::vector<std::string> Colours() const {
    std::vector<std::string> out;
    for (const auto& s : board->slots) out.push_back(s.currentColor.empty() ? "-" : s.currentColor);
    return out;
  }
  int Blocks(int n) const {
    int count = 0;
    for (engine::SceneObject* child : board->slots[size_t(n)].slot->transform().children())
      count += child->GetComponent<KvSpriteFader>() != nullptr;
    return count;
  }
  int ShownDigit(const std::string& holder) {
    int shown = -1;
    for (engine::SceneObject* child : scene().Find(holder)->transform().children())
      if (child->activeSelf()) shown = std::stoi(child->name());
    return shown;
  }

  KvTubesPuzzle* board = nullptr;
  GridBoard grid{1, 1};
};

TEST_F(TubesPuzzleTest, JoiningAColourBlocksItsCellsOnceLocksInputAndTheLastColourWins) {
  // Red: the end at (0, 0) opens down, (1, 0) is free, a bend lies at (2, 0), (2, 1) is free and
  // the other end at (2, 2) opens left. Blue's two ends face each other in the middle row.
  ASSERT_NE(Board({"Rv .. ..", ".. B> <B", "ur .. <R"}), nullptr);
  TapEmpty();
  Drag(kTubesHorizontalPile, 2, 1);  // red still open at (1, 0); the walks after the sweep join blue
  EXPECT_THAT(journal, ElementsAre("picked", "dropped", "connected"));
  EXPECT_TRUE(InputLocked());
  journal.clear();
  RunFor(0.5 + kFrame);
  Drag(kTubesVerticalPile, 1, 0);
  EXPECT_THAT(journal, ElementsAre("picked", "dropped", "connected", "completed", "complete Tubes"));
  EXPECT_TRUE(InputLocked());  // the block after the join
  for (int n : {3, 6, 7}) EXPECT_EQ(Blocks(n), 1) << n;
  for (int n : {0, 1, 2, 4, 5, 8}) EXPECT_EQ(Blocks(n), 0) << n;
  auto* fader = board->slots[3].slot->transform().children().back()->GetComponent<KvSpriteFader>();
  EXPECT_EQ(fader->currentState, KvSpriteFader::State::FadeIn);
  RunFor(0.5 + kFrame);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_FALSE(board->canPlay);
  TapAt(kTubesHorizontalPile);  // a won board takes no piece and does not restart
  EXPECT_FALSE(board->isHolding);
  TapAt(kTubesRestart);
  EXPECT_EQ(Count("restart"), 0);
  EXPECT_EQ(Blocks(3), 1);
  EXPECT_EQ(Count("connected"), 1);  // blue's line was taken from the journal above
  EXPECT_EQ(stray->presses, 5);
}

TEST_F(TubesPuzzleTest, PressesDuringTheBlockAreIgnored) {
  ASSERT_NE(Board({"R> .. <R", "B> .. <B"}, 3, 1.0f), nullptr);
  Drag(kTubesHorizontalPile, 0, 1);
  EXPECT_TRUE(InputLocked());
  EXPECT_FALSE(board->canClick);
  RunFor(1.0 - 2 * kFrame);
  EXPECT_TRUE(InputLocked());
  RunFor(2 * kFrame);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(board->canClick);
  EXPECT_EQ(Count("connected"), 1);
}

TEST_F(TubesPuzzleTest, ADropOnAnythingButAFreeCellGivesThePieceBack) {
  ASSERT_NE(Board({"R> lr ..", ".. .. <R"}, 1), nullptr);
  TapEmpty();
  struct Case {
    const char* what;
    engine::Vector3 at;
  } cases[] = {{"an end cell", grid.At(0, 0)},
               {"a taken cell", grid.At(0, 1)},
               {"the restart button", kTubesRestart},
               {"empty space", EmptyPoint()}};
  for (const Case& c : cases) {
    PressAt(kTubesHorizontalPile);
    EXPECT_FALSE(board->pieces[0].piecesPileClick->activeSelf()) << c.what << ": the last piece left the pile";
    EXPECT_EQ(ShownDigit("cur_h"), 0);
    DragTo(c.at, 3);
    ReleaseTouch();
    Step();
    EXPECT_TRUE(board->pieces[0].piecesPileClick->activeSelf()) << c.what;
    EXPECT_EQ(board->pieces[0].currentAmount, 1) << c.what;
    EXPECT_EQ(ShownDigit("cur_h"), 1) << c.what;
    EXPECT_EQ(ShownDigit("all_h"), 1) << c.what;
    EXPECT_EQ(scene().Find("Piece_h(Clone)"), nullptr) << c.what;
    EXPECT_FALSE(board->isHolding);
    EXPECT_EQ(board->clickedPieceIndex, -1);
  }
  // A piece let go on a free cell stays there, centred, drawn at the placed order.
  Drag(kTubesHorizontalPile, 0, 2);
  const auto& cell = board->slots[2];
  EXPECT_TRUE(cell.isTaken);
  EXPECT_EQ(cell.slotSideA, Sides::left);
  EXPECT_EQ(cell.slotSideB, Sides::right);
  ASSERT_EQ(cell.slot->transform().childCount(), 1);
  engine::SceneObject* piece = &cell.slot->transform().GetChild(0)->gameObject();
  EXPECT_EQ(piece->transform().position(), grid.At(0, 2));
  EXPECT_EQ(MinigameHelpers::FirstChild(piece)->GetComponent<engine::SpriteRenderer>()->sortingOrder, 5);
  EXPECT_FALSE(board->pieces[0].piecesPileClick->activeSelf());  // empty: hidden and no longer pressed
  TapAt(kTubesHorizontalPile);
  EXPECT_FALSE(board->isHolding);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 7);
}

TEST_F(TubesPuzzleTest, ADraggedPieceFollowsTheFingerAtThePileDepthAboveTheBoard) {
  ASSERT_NE(Board({"R> .. <R"}), nullptr);
  PressAt(kTubesVerticalPile);
  ASSERT_TRUE(board->isHolding);
  DragTo({1, -2, 0}, 2);
  engine::SceneObject* piece = board->generatedPiece.get();
  ASSERT_NE(piece, nullptr);
  EXPECT_NEAR(piece->transform().position().x, 1, 1e-4);
  EXPECT_NEAR(piece->transform().position().y, -2, 1e-4);
  EXPECT_EQ(piece->transform().position().z, 0);
  EXPECT_EQ(MinigameHelpers::FirstChild(piece)->GetComponent<engine::SpriteRenderer>()->sortingOrder, 20);
  EXPECT_EQ(board->pieces[1].currentAmount, 2);
  ReleaseTouch();
  EXPECT_TRUE(InputUnlocked());
}

// Colour spreads through one row of five cells from an end on the left or on the right.
TEST_F(TubesPuzzleTest, ASweepCarriesColourFarRightwardsButOneCellLeftwards) {
  struct Case {
    const char* row;
    int dropAt;
    std::vector<std::vector<std::string>> afterEachRelease;
  } cases[] = {
      // The end on the right: the placement's two sweeps colour two cells, each later release one.
      {"lr lr lr .. <R",
       3,
       {{"-", "-", "red", "red", "red"}, {"-", "red", "red", "red", "red"}, {"red", "red", "red", "red", "red"}}},
      // The end on the left: one sweep carries red along the whole run.
      {"R> .. lr lr lr", 1, {{"red", "red", "red", "red", "red"}}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(Board({c.row}), nullptr);
    Drag(kTubesHorizontalPile, 0, c.dropAt);
    EXPECT_EQ(Colours(), c.afterEachRelease[0]) << c.row;
    for (size_t k = 1; k < c.afterEachRelease.size(); ++k) {
      DragTubeTo(*this, kTubesVerticalPile, EmptyPoint());  // a release that returns its piece: one sweep
      EXPECT_EQ(Colours(), c.afterEachRelease[k]) << c.row << " release " << k;
    }
    TubesClear();
  }
}

TEST_F(TubesPuzzleTest, APieceTakesTheColourOfItsFirstFacingColouredSide) {
  // Red on the left, blue on the right: left comes first.
  ASSERT_NE(Board({"R> .. <B"}), nullptr);
  Drag(kTubesHorizontalPile, 0, 1);
  EXPECT_EQ(Colours(), (std::vector<std::string>{"red", "red", "blue"}));
  EXPECT_EQ(Count("connected"), 0);  // red meets blue's end: no colour joins
  EXPECT_TRUE(InputUnlocked());
  TubesClear();
  // While the left neighbour has no colour, the blue end on the right colours it.
  ASSERT_NE(Board({"R> ud .. <B"}), nullptr);
  Drag(kTubesHorizontalPile, 0, 2);
  EXPECT_EQ(Colours(), (std::vector<std::string>{"red", "-", "blue", "blue"}));
  EXPECT_EQ(Count("connected"), 0);
}

TEST_F(TubesPuzzleTest, AWalkAlongAnOpeningOffTheGridConnectsNothing) {
  // Every cell is red, but the bend at (0, 1) turns from the left end up off the grid.
  ASSERT_NE(Board({"R> .. .. <R"}), nullptr);
  Drag(kTubesBendPile, 0, 1);
  Drag(kTubesHorizontalPile, 0, 2);
  EXPECT_EQ(Colours(), (std::vector<std::string>{"red", "red", "red", "red"}));
  EXPECT_EQ(Count("connected"), 0);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TubesPuzzleTest, RestartClearsPlacedPiecesAndBlocksAndRefillsThePiles) {
  ASSERT_NE(Board({"R> .. <R", "B> .. <B", ".. .. .."}), nullptr);
  Drag(kTubesHorizontalPile, 0, 1);
  RunFor(0.5 + kFrame);
  Drag(kTubesVerticalPile, 2, 2);
  EXPECT_EQ(Blocks(1), 1);
  TapAt(kTubesRestart);
  Step();
  EXPECT_THAT(journal, ElementsAre("picked", "dropped", "connected", "picked", "dropped", "restart"));
  for (int n : {1, 8}) {
    EXPECT_EQ(board->slots[size_t(n)].slot->transform().childCount(), 0) << n;
    EXPECT_FALSE(board->slots[size_t(n)].isTaken);
    EXPECT_EQ(board->slots[size_t(n)].slotSideA, Sides::none);
  }
  EXPECT_EQ(Colours(), (std::vector<std::string>{"red", "-", "red", "blue", "-", "blue", "-", "-", "-"}));
  EXPECT_FALSE(board->colorBlocks[0].isColored);
  EXPECT_EQ(board->pieces[0].currentAmount, 3);
  EXPECT_EQ(board->pieces[1].currentAmount, 3);
  EXPECT_EQ(ShownDigit("cur_v"), 3);
  // The board plays again: red joins a second time.
  Drag(kTubesHorizontalPile, 0, 1);
  EXPECT_EQ(Count("connected"), 2);
  EXPECT_TRUE(InputLocked());
  RunFor(0.5 + kFrame);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TubesPuzzleTest, AWalkAroundAnAuthoredLoopEnds) {
  // The red end at (0, 0) also has a piece's opening to the right, so it closes a ring with the
  // three bends beside and below it: the walk from it comes back to it and would go round for
  // ever.
  ASSERT_NE(Board({"Rv> dl ..", "ur lu ..", ".. .. <R"}), nullptr);
  Drag(kTubesVerticalPile, 2, 0);  // any placement: two sweeps, each followed by the walks
  EXPECT_EQ(Colours(), (std::vector<std::string>{"red", "red", "-", "red", "red", "-", "-", "-", "red"}));
  EXPECT_EQ(Count("connected"), 0);
  EXPECT_FALSE(board->colorBlocks[0].isColored);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TubesPuzzleTest, AnEndColourWithoutABlockIsLoggedAndNeverJoins) {
  std::string doc = TubesBoard({"R> .. <R"});
  doc.replace(doc.find("\"colorName\":\"red\""), 17, "\"colorName\":\"tan\"");
  board = AuthorComponent<KvTubesPuzzle>(doc);
  ASSERT_NE(board, nullptr);
  Step();
  EXPECT_EQ(log.CountContaining("no colour block named \"red\""), 2);  // one line per end cell
  grid = GridBoard(1, 3);
  grid.Origin({-1, 2.5f}).Spacing(1.5f);
  Drag(kTubesHorizontalPile, 0, 1);
  EXPECT_FALSE(board->colorBlocks[0].isColored);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
