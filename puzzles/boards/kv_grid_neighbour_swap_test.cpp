/*
 * Drives the neighbour-swap board through simulated taps and checks its state, its pieces and the
 * order of its reports. NeighbourSwapBoard turns a compact table of strings into scene JSON, which
 * the fixture's Board method loads before it hooks up the journal. The tests then tap cells by
 * grid position, let time run and compare lit glows, piece names and journal entries. TakeJournal
 * hands over what was recorded so far, so where it is called decides which events a later check
 * sees.
 */
#include "puzzles/boards/kv_grid_neighbour_swap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "presentation/kv_transform.h"
#include "presentation/kv_waver.h"
#include "puzzles/boards/board_helpers.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;

// A grid from rows of cells "ab>cd": the piece holds attributes a and b, the cell wants c and d.
// Cell (r, c) "Cell rc" stands at world (1.5 c - 1.5, 1.5 - 1.5 r) and holds piece "P rc"
// (first at its own cell), whose child "G rc" is the piece's glow (a sprite, switched off).
std::string NeighbourSwapBoard(const std::vector<std::vector<std::string>>& cells) {
  // In "ab>cd" characters 0 and 1 are the piece's attributes, character 2 is the separator and
  // characters 3 and 4 are what the cell wants. "bc>rc" thus gives current b, c and correct r, c.
  std::string objects, rows;
  for (size_t r = 0; r < cells.size(); ++r) {
    std::string columns;
    for (size_t c = 0; c < cells[r].size(); ++c) {
      // Row and column digits are simply joined, so ids stay unique while both indexes are below
      // ten; (1, 11) and (11, 1) would both become "111".
      const std::string k = std::to_string(r) + std::to_string(c), cell = cells[r][c];
      objects += std::string(objects.empty() ? "" : ",") + R"({"id": "c)" + k + R"(", "name": "Cell )" + k +
                 R"(", "position": [)" + std::to_string(1.5 * double(c) - 1.5) + ", " +
                 std::to_string(1.5 - 1.5 * double(r)) + R"(, 0], "components": [{"type": "BoxCollider2D"}],
                 "children": [{"name": "P )" + k + R"(", "children": [{"id": "g)" + k + R"(", "name": "G )" + k +
                 R"(", "active": false, "components": [{"type": "SpriteRenderer"}]}]}]})";
      columns += std::string(columns.empty() ? "" : ",") + R"({"selectableObject": {"selectable": {"ref": "c)" + k +
                 R"("}, "glow": {"ref": "g)" + k + R"("}, "current_A": ")" + cell.substr(0, 1) +
                 R"(", "current_B": ")" + cell.substr(1, 1) + R"(", "correct_A": ")" + cell.substr(3, 1) +
                 R"(", "correct_B": ")" + cell.substr(4, 1) + R"("}})";
    }
    rows += std::string(rows.empty() ? "" : ",") + R"({"column": [)" + columns + "]}";
  }
  // canPlay is written as true, so the board accepts taps without a call to CanPlay.
  return R"({"objects": [{"name": "Cells", "children": [)" + objects + R"(]},
    {"name": "Board", "components": [{"type": "KvGridNeighbourSwap", "fields": {"canPlay": true, "row": [)" +
                           rows + R"(]}}]}]})";
}

// Two cells that share their second attribute, each holding the other's piece: one swap solves.
MINIGAME_CONTRACT(KvGridNeighbourSwap, {.board = NeighbourSwapBoard({{"ab>cb", "cb>ab"}}),
                                        .solve = [](MinigameHarness& h, KvGridNeighbourSwap&) {
                                          // These points are cells (0, 0) and (0, 1) by the
                                          // position formula of the builder.
                                          h.TapAt({-1.5f, 1.5f, 0});
                                          h.TapAt({0, 1.5f, 0});
                                        }});

class GridNeighbourSwapTest : public MinigameHarness {
 public:
  // Returns null when the scene cannot be loaded, which is why the tests assert on the result
  // first. The marker and the note make the journal record "complete Grid" and "finish".
  KvGridNeighbourSwap* Board(const std::vector<std::vector<std::string>>& cells) {
    const std::string json = NeighbourSwapBoard(cells);
    if (!Author(json)) return nullptr;
    board = scene().Find("Board")->GetComponent<KvGridNeighbourSwap>();
    AddMarker(&board->gameObject(), "Grid");
    Note(board->finish, "finish");
    Step();
    return board;
  }
  // Must stay in step with the positions written by NeighbourSwapBoard, or taps land beside the
  // cells: At(1, 2) is (1.5, 0).
  static engine::Vector3 At(int r, int c) { return {1.5f * float(c) - 1.5f, 1.5f - 1.5f * float(r), 0}; }
  KvGridNeighbourSwap::SelectableObject& Cell(int r, int c) {
    return board->row[size_t(r)].column[size_t(c)].selectableObject;
  }
  // Dereferences the glow of each cell without a check; the builder gives every cell one.
  int LitGlows() {
    int lit = 0;
    for (auto& r : board->row)
      for (auto& c : r.column) lit += c.selectableObject.glow->activeSelf() ? 1 : 0;
    return lit;
  }
  // Pieces keep their names when they change cells, so the name shows where a piece started.
  std::string PieceOn(int r, int c) { return BoardHelpers::FirstChild(Cell(r, c).selectable.get())->name(); }

  KvGridNeighbourSwap* board = nullptr;
};

// With identical pairs everywhere sharing never excludes a cell, so the number of lit glows
// depends on grid geometry alone.
const std::vector<std::vector<std::string>> kAllAlike = {
    {"xy>xy", "xy>xy", "xy>xy"}, {"xy>xy", "xy>xy", "xy>xy"}, {"xy>xy", "xy>xy", "xy>xy"}};

TEST_F(GridNeighbourSwapTest, APieceLightsEveryNeighbourIncludingDiagonals) {
  struct Case {
    int r, c, lit;
  };
  // Corners have 3 neighbours, edge cells 5 and the centre 8. One board serves all cases because
  // each ends with the selection cancelled.
  const Case cases[] = {{0, 0, 3}, {2, 2, 3}, {0, 1, 5}, {1, 0, 5}, {1, 1, 8}};
  ASSERT_NE(Board(kAllAlike), nullptr);
  for (const Case& c : cases) {
    TapAt(At(c.r, c.c));
    EXPECT_EQ(LitGlows(), c.lit) << c.r << c.c;
    TapAt(At(c.r, c.c));  // the selected cell again: cancels
    EXPECT_EQ(LitGlows(), 0);
    EXPECT_EQ(board->selectedObject, nullptr);
  }
}

TEST_F(GridNeighbourSwapTest, OnlyNeighboursSharingAnAttributeLight) {
  ASSERT_NE(Board({{"rc>rc", "bc>bc", "gs>gs"},
                   {"rs>rs", "bs>bs", "rc>rc"}}),
            nullptr);
  TapAt(At(0, 0));  // red circle: (0, 1) shares the circle, (1, 0) the red, (1, 1) nothing
  EXPECT_TRUE(Cell(0, 1).glow->activeSelf());
  EXPECT_TRUE(Cell(1, 0).glow->activeSelf());
  EXPECT_FALSE(Cell(1, 1).glow->activeSelf());
  EXPECT_FALSE(Cell(1, 2).glow->activeSelf());  // shares both, but two columns away
  EXPECT_EQ(Cell(0, 0).nowHolding, "r / c");
  EXPECT_EQ(Cell(0, 0).correctCombination, "r / c");
  // x holds the row and y the column.
  EXPECT_EQ(Cell(1, 2).positionInGrid.x, 1);
  EXPECT_EQ(Cell(1, 2).positionInGrid.y, 2);
}

TEST_F(GridNeighbourSwapTest, ASwapMovesPiecesAndGlowsAndGlidesInAThirdOfASecond) {
  ASSERT_NE(Board({{"bc>rc", "rc>bc"},
                   {"gs>gs", "ym>ym"}}),
            nullptr);
  engine::SceneObject* glow00 = Cell(0, 0).glow.get();
  TapAt(At(0, 0));
  RunFor(0.2);
  EXPECT_NE(scene().Find("P 00")->transform().localScale().x, 1.0f);  // the selected piece pulses
  // Empties the journal, so the check after the swap sees just what the swap caused.
  TakeJournal();
  // The lower row is already correct, so this one swap solves the board.
  TapAt(At(0, 1));
  EXPECT_EQ(PieceOn(0, 0), "P 01");
  EXPECT_EQ(PieceOn(0, 1), "P 00");
  EXPECT_EQ(Cell(0, 1).glow.get(), glow00);
  EXPECT_EQ(Cell(0, 0).nowHolding, "r / c");
  EXPECT_EQ(LitGlows(), 0);
  ExpectNear(scene().Find("P 00")->transform().localScale(), {1, 1, 1});
  EXPECT_EQ(board->selectedObject, nullptr);
  // Solved: the host hears it first, then the finish list.
  EXPECT_THAT(TakeJournal(), ElementsAre("complete Grid", "finish"));
  // Half of the 0.3 s glide. The piece travels from x = -1.5 to 0 and must now lie between -1.2
  // and -0.3, which a jump at either end would fail.
  RunFor(0.15);
  const float x = scene().Find("P 00")->transform().position().x;  // on its way
  EXPECT_GT(x, At(0, 0).x + 0.3f);
  EXPECT_LT(x, At(0, 1).x - 0.3f);
  RunFor(0.15);
  ExpectNear(scene().Find("P 00")->transform().localPosition(), {0, 0, 0});
  ExpectNear(scene().Find("P 01")->transform().localPosition(), {0, 0, 0});
  // Play goes on: swapping away and back solves again without a second report.
  TapAt(At(0, 0));
  TapAt(At(0, 1));
  TapAt(At(0, 0));
  TapAt(At(0, 1));
  // Four taps make two swaps, so the pieces are back in the solved arrangement, and the empty
  // journal shows that the second solve was silent.
  EXPECT_EQ(PieceOn(0, 0), "P 01");
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(GridNeighbourSwapTest, TappingAnUnlitCellCancelsTheSelection) {
  ASSERT_NE(Board({{"bc>rc", "rc>bc"},
                   {"gs>gs", "ym>ym"}}),
            nullptr);
  TapAt(At(0, 0));
  // The selected piece is b, c and this one y, m, so its glow is dark and the tap cancels.
  TapAt(At(1, 1));  // shares nothing
  EXPECT_EQ(PieceOn(0, 0), "P 00");
  EXPECT_EQ(board->selectedObject, nullptr);
  EXPECT_EQ(LitGlows(), 0);
  TapAt(At(1, 1));  // a fresh selection
  EXPECT_EQ(board->selectedObject, &Cell(1, 1));
  TapAt({-6, -3, 0});  // nothing: the selection stays
  EXPECT_EQ(board->selectedObject, &Cell(1, 1));
}

TEST_F(GridNeighbourSwapTest, PreparingAddsOnlyMissingMotionsAndPlayWaitsForTheScene) {
  ASSERT_NE(Board(kAllAlike), nullptr);
  engine::SceneObject* piece = scene().Find("P 11");
  auto* waver = piece->GetComponent<KVWaver>();
  ASSERT_NE(waver, nullptr);
  EXPECT_FALSE(waver->playOnStart);
  EXPECT_FLOAT_EQ(waver->period, 0.3f);
  EXPECT_TRUE(waver->scaleX && waver->scaleY && waver->useScaleProp);
  ASSERT_NE(piece->GetComponent<KvTransform>(), nullptr);
  EXPECT_FLOAT_EQ(piece->GetComponent<KvTransform>()->moveToPositionTime, 0.3f);
  EXPECT_TRUE(Cell(1, 1).glow->GetComponent<KVWaver>()->alpha);
  // Switching the component off and on runs OnEnable, and so Initialise, a second time; the counts
  // below would be 2 if it added motions blindly.
  board->SetEnabled(false);
  board->SetEnabled(true);
  EXPECT_EQ(piece->GetComponents<KVWaver>().size(), 1u);
  EXPECT_EQ(piece->GetComponents<KvTransform>().size(), 1u);
  // With play closed the tap must not even create a selection.
  board->CanPlay(false);
  TapAt(At(1, 1));
  EXPECT_EQ(board->selectedObject, nullptr);
}

}  // namespace
}  // namespace minigame_testing
