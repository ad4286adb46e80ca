/*
 * Drives a token maze board through real taps on a scene written as JSON text. TokenMazeBoard
 * builds the scene, TokenMazeStep walks the route for the shared minigame contract, and the
 * fixture adds a journal of the board's events plus helpers that tap a tile and list the face-up
 * ones. The table slides under the token, so tap points are mostly given in table space and
 * converted when the tap is made. Waits follow the authored times: 0.25 for a move, then 0.4 for
 * the flips.
 */
#include "puzzles/boards/kv_token_table_mover.h"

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
using engine::testing::ExpectNear;
using Index = KvTokenTableMover::Index;

// A 3 x 4 maze under "Table" (at the origin), tile (r, c) "F rc" at local (1.5 c - 2.25, 1.5 - 1.5 r)
// with a back (child 0, showing) and a front (child 1, hidden). Open sides by letter (U D L R):
//   row 0: RD  LR  LD  -
//   row 1: U   -   UD  -
//   row 2: -   R   UL  -
// The route runs (0,0) (0,1) (0,2) (1,2) (2,2) (2,1); the exit "Exit" at local (-2.25, -1.5) is
// reached from (2,1). The token waits off the board at local (-6, 0); the centre point sits at
// the origin. Tile (0,1)'s back is turned by 90 degrees.
constexpr const char* kTokenMazeSides[3][4] = {{"RD", "LR", "LD", ""}, {"U", "", "UD", ""}, {"", "R", "UL", ""}};

// Row grows downwards, so y falls as r rises: (2, 1) gives 1.5 - 2.25 = -0.75 and 1.5 - 3 = -1.5.
engine::Vector3 TokenMazeLocal(int r, int c) { return {1.5f * float(c) - 2.25f, 1.5f - 1.5f * float(r), 0}; }

// Writes the tile objects and the board's field rows in one pass, so each "f rc" id and the
// reference to it come from the same k. The limits text is pasted in as raw JSON members, so it
// must carry no comma at either end.
std::string TokenMazeBoard(const std::string& limits) {
  std::string tiles, rows;
  for (int r = 0; r < 3; ++r) {
    std::string row;
    for (int c = 0; c < 4; ++c) {
      const std::string k = std::to_string(r) + std::to_string(c), sides = kTokenMazeSides[r][c];
      const engine::Vector3 at = TokenMazeLocal(r, c);
      tiles += std::string(tiles.empty() ? "" : ",") + R"({"id": "f)" + k + R"(", "name": "F )" + k +
               R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
               R"(, 0], "components": [{"type": "BoxCollider2D"}], "children": [
                 {"name": "Back )" + k + R"(")" + (k == "01" ? R"(, "rotation": [0, 0, 90])" : "") + R"(},
                 {"name": "Front )" + k + R"(", "active": false}]})";
      // Writes only the open sides as true; a closed side is left to the field's default.
      std::string entry = R"("field": {"ref": "f)" + k + "\"}";
      for (char s : sides)
        entry += std::string(", \"") + (s == 'U' ? "up" : s == 'D' ? "down" : s == 'L' ? "left" : "right") + "\": true";
      row += std::string(row.empty() ? "" : ",") + "{" + entry + "}";
    }
    rows += std::string(rows.empty() ? "" : ",") + R"({"field": [)" + row + "]}";
  }
  // The table has no position of its own, so table space equals world space until the first move.
  // The token and the exit are its children and travel with it.
  return R"({"objects": [
    {"id": "centre", "name": "Centre"},
    {"id": "table", "name": "Table", "children": [)" + tiles + R"(,
      {"id": "token", "name": "Token", "position": [-6, 0, 0]},
      {"id": "exit", "name": "Exit", "position": [-3.75, -1.5, 0], "components": [{"type": "BoxCollider2D"}]}]},
    {"name": "Board", "components": [{"type": "KvTokenTableMover", "fields": {
       "centerPoint": {"ref": "centre"}, "table": {"ref": "table"}, )" + limits + R"(,
       "token": {"ref": "token"}, "travelTime": 0.25, "flipTime": 0.4, "startPoint": {"row": 0, "coll": 0},
       "endPoint": {"ref": "exit"}, "endPointId": {"row": 2, "coll": 1}, "fields": [)" + rows + R"(]}}]}]})";
}

// Taps the tile after the token's along the route (the start tile when it is off the board), where
// the tile stands now.
void TokenMazeStep(MinigameHarness& h, const KvTokenTableMover& b) {
  const Index route[] = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}};
  // Off the board the token matches no route entry and next stays 0, the start tile. On (0, 2),
  // entry 2, next becomes 3, which is (1, 2). Call this only before the token stands on (2, 1),
  // the last entry, as there is no tile after it.
  size_t next = 0;
  for (size_t k = 0; k < 6; ++k)
    if (b.tokenFieldId.IsSame(route[k].row, route[k].coll)) next = k + 1;
  h.TapAt(h.scene().Find("Table")->transform().TransformPoint(TokenMazeLocal(route[next].row, route[next].coll)));
}

// The route and the exit solve it; a step holds the input lock.
MINIGAME_CONTRACT(KvTokenTableMover, {.board = TokenMazeBoard(R"("tableMinLocal": [-20, -20, 0], "tableMaxLocal": [20, 20, 0])"),
                                      .solve =
                                          [](MinigameHarness& h, KvTokenTableMover& b) {
                                            // Six steps cover the whole route, the tap on the
                                            // start tile included; each wait of 0.7 outlasts the
                                            // 0.25 move and the 0.4 flip.
                                            for (int k = 0; k < 6; ++k) {
                                              TokenMazeStep(h, b);
                                              h.RunFor(0.7);
                                            }
                                            // The exit's world position is read only now, because
                                            // the table has moved with each step.
                                            h.TapAt(h.scene().Find("Exit")->transform().position());
                                          },
                                      .lock = [](MinigameHarness& h, KvTokenTableMover& b) { TokenMazeStep(h, b); }});

class TokenTableMoverTest : public MinigameHarness {
 public:
  // Returns null when the scene can't be authored, so callers assert on the result first. The
  // default limits are wide enough for the table to centre any tile. The marker's name is what the
  // journal later shows as "complete Maze".
  KvTokenTableMover* Board(const std::string& limits = R"("tableMinLocal": [-20, -20, 0], "tableMaxLocal": [20, 20, 0])") {
    const std::string json = TokenMazeBoard(limits);
    if (!Author(json)) return nullptr;
    board = scene().Find("Board")->GetComponent<KvTokenTableMover>();
    AddMarker(&board->gameObject(), "Maze");
    Note(board->onClick, "onClick");
    Note(board->onTokenMove, "onTokenMove");
    Note(board->onFieldFlip, "onFieldFlip");
    Note(board->onFinish, "onFinish");
    Step();
    return board;
  }
  static engine::Vector3 Local(int r, int c) { return TokenMazeLocal(r, c); }
  // Looked up on each call, since one test destroys the table and authors a new one.
  engine::Transform& TableT() { return scene().Find("Table")->transform(); }
  // Taps tile (r, c) where it stands now and lets the step and its flips end.
  void StepTo(int r, int c) {
    TapAt(TableT().TransformPoint(Local(r, c)));
    // Move time, flip time and a little slack, so the board takes taps again afterwards.
    RunFor(0.25 + 0.4 + 0.05);
  }
  // The face-up tiles, as "rc".
  std::vector<std::string> FaceUp() {
    // Collected row by row, which is the order the ElementsAre lists rely on.
    std::vector<std::string> up;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) {
        const auto& f = board->fields[size_t(r)].field[size_t(c)];
        // The flag and both faces must agree, so a tile caught halfway through a flip is not
        // counted.
        if (f.isVisible && f.front->activeSelf() && !f.back->activeSelf())
          up.push_back(std::to_string(r) + std::to_string(c));
      }
    return up;
  }

  // Set by Board() and owned by the scene; it dangles once the "Board" object is destroyed.
  KvTokenTableMover* board = nullptr;
};

TEST_F(TokenTableMoverTest, TheStepTestNeedsBothFacingSidesOpenAndOrthogonalNeighbours) {
  struct Case {
    Index from, to;
    bool allowed;
  };
  // A step right needs the right side of the first tile and the left side of the second: (0, 0) is
  // RD and (0, 1) is LR, so it passes. (0, 0) to (0, 2) also has R facing L, so only the distance
  // rules it out.
  const Case cases[] = {
      {{-1, -1}, {0, 0}, true},  {{-1, -1}, {0, 1}, false},  // off the board: only the start tile
      {{0, 0}, {0, 1}, true},    {{0, 1}, {0, 0}, true},     // right and left open
      {{0, 0}, {1, 0}, true},    {{1, 0}, {0, 0}, true},     // down and up open
      {{1, 0}, {1, 1}, false},   {{0, 1}, {1, 1}, false},    // one side closed
      {{0, 2}, {0, 3}, false},   {{0, 2}, {1, 2}, true},     {{2, 2}, {2, 1}, true},
      {{0, 0}, {1, 1}, false},   {{0, 1}, {1, 2}, false},    // diagonals
      {{0, 0}, {0, 2}, false},                               // two away
  };
  ASSERT_NE(Board(), nullptr);
  for (const Case& c : cases) {
    // Placing the token by writing its index skips the animation and keeps the cases independent
    // of each other.
    board->tokenFieldId = c.from;
    EXPECT_EQ(board->CanGoToField(c.to), c.allowed)
        << c.from.row << "," << c.from.coll << " -> " << c.to.row << "," << c.to.coll;
  }
}

TEST_F(TokenTableMoverTest, TheFirstTapMustBeTheStartTile) {
  ASSERT_NE(Board(), nullptr);
  StepTo(0, 1);
  EXPECT_TRUE(board->tokenFieldId.IsSame(-1, -1));
  EXPECT_TRUE(board->canClick);
  // The blocker reads true while input is open and false while a step holds the lock, so this
  // expects a refused tap to leave input open.
  EXPECT_TRUE(input->isBlockerActive());
  // A refused tile still counts as a click; only the move and flip events are missing.
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick"));
  StepTo(0, 0);
  EXPECT_TRUE(board->tokenFieldId.IsSame(0, 0));
  ExpectNear(scene().Find("Token")->transform().localPosition(), Local(0, 0));
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onTokenMove", "onFieldFlip"));
}

TEST_F(TokenTableMoverTest, TheThreeByThreeBlockAroundTheTokenFlipsAfterEachStep) {
  ASSERT_NE(Board(), nullptr);
  // The block is clipped at the border: around (0, 0) only rows 0 to 1 and columns 0 to 1 remain,
  // four tiles.
  StepTo(0, 0);
  EXPECT_THAT(FaceUp(), ElementsAre("00", "01", "10", "11"));
  StepTo(0, 1);
  EXPECT_THAT(FaceUp(), ElementsAre("00", "01", "02", "10", "11", "12"));
  // Columns 1 to 3 are now in the block, so 00 and 10 turn back down while 03 and 13 come up,
  // although 03 has no open side.
  StepTo(0, 2);
  EXPECT_THAT(FaceUp(), ElementsAre("01", "02", "03", "11", "12", "13"));
  StepTo(1, 2);
  EXPECT_THAT(FaceUp(), ElementsAre("01", "02", "03", "11", "12", "13", "21", "22", "23"));
  // A face turned by 90 degrees squashes along its own y, an unturned one along x.
  ExpectNear(board->fields[0].field[1].back->transform().localScale(), {1, 0.04f, 1});
  // A hidden face ends at 0.04 of its width, not at zero.
  ExpectNear(board->fields[0].field[2].back->transform().localScale(), {0.04f, 1, 1});
  ExpectNear(board->fields[0].field[2].front->transform().localScale(), {1, 1, 1});
  // (0, 0) went down again: its front squashed, its back grown back.
  ExpectNear(board->fields[0].field[0].front->transform().localScale(), {0.04f, 1, 1});
  ExpectNear(board->fields[0].field[0].back->transform().localScale(), {1, 1, 1});
}

TEST_F(TokenTableMoverTest, TheInputStaysLockedFromTheTapUntilTheFlipsEnd) {
  ASSERT_NE(Board(), nullptr);
  TapAt(TableT().TransformPoint(Local(0, 0)));
  EXPECT_FALSE(input->isBlockerActive());
  RunFor(0.25);
  // The move is over here but the flips have just begun, so the lock must still hold.
  EXPECT_FALSE(input->isBlockerActive());
  EXPECT_FALSE(board->canClick);
  RunFor(0.4);
  EXPECT_TRUE(input->isBlockerActive());
  EXPECT_TRUE(board->canClick);
}

TEST_F(TokenTableMoverTest, TheTableBringsTheDestinationToTheCentreWithinItsLimits) {
  struct Case {
    const char* limits;
    engine::Vector3 table;
  };
  // Tile (0, 0) sits at local (-2.25, 1.5), so the table must go to (2.25, -1.5) to bring it to
  // the origin. With limits of 1 each axis is clamped on its own, giving (1, -1).
  const Case cases[] = {
      {R"("tableMinLocal": [-20, -20, 0], "tableMaxLocal": [20, 20, 0])", {2.25f, -1.5f, 0}},
      {R"("tableMinLocal": [-1, -1, 0], "tableMaxLocal": [1, 1, 0])", {1, -1, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(Board(c.limits), nullptr);
    // The fresh table is at the origin, so the local point can serve as the world point.
    TapAt(Local(0, 0));
    RunFor(0.125);
    const engine::Vector3 mid = TableT().localPosition();
    // Halfway through the move the table must not have overshot its final x.
    EXPECT_LE(std::abs(mid.x), std::abs(c.table.x) + 1e-4f);
    RunFor(0.6);
    ExpectNear(TableT().localPosition(), c.table);
    // Removes each root object, and with the table its tiles, token and exit, so the next round's
    // lookups by name find the new board.
    for (const char* name : {"Centre", "Table", "Board"}) scene().DestroyImmediate(scene().Find(name));
  }
}

TEST_F(TokenTableMoverTest, TheExitWorksOnlyFromItsTileAndFinishesAFlipLater) {
  ASSERT_NE(Board(), nullptr);
  StepTo(0, 0);
  TapAt(TableT().TransformPoint({-3.75f, -1.5f, 0}));  // the exit from elsewhere: nothing moves
  // Longer than the 0.25 move, so a wrongly accepted tap would show by now.
  RunFor(0.3);
  EXPECT_TRUE(board->tokenFieldId.IsSame(0, 0));
  EXPECT_TRUE(board->canClick);
  for (auto [r, c] : {std::pair{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}}) StepTo(r, c);
  ASSERT_TRUE(board->tokenFieldId.IsSame(2, 1));
  TakeJournal();
  TapAt(TableT().TransformPoint({-3.75f, -1.5f, 0}));
  // Past the move to the exit and halfway into the 0.4 that follows: the token has arrived, but
  // the finish must not have been told yet.
  RunFor(0.25 + 0.2);
  ExpectNear(scene().Find("Token")->transform().localPosition(), {-3.75f, -1.5f, 0});
  EXPECT_FALSE(input->isBlockerActive());
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onTokenMove"));
  RunFor(0.25);
  EXPECT_THAT(TakeJournal(), ElementsAre("onFinish", "complete Maze"));
  EXPECT_THAT(FaceUp(), IsEmpty());
  EXPECT_TRUE(input->isBlockerActive());
  // The global lock is released for the rest of the game, while the board's own latch stays shut
  // and ignores further taps.
  EXPECT_FALSE(board->canClick);
  StepTo(2, 2);
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(TokenTableMoverTest, FinishMinigameWithEventsCompletesOnceThroughTheFinishingRoutine) {
  ASSERT_NE(Board(), nullptr);
  StepTo(0, 0);
  TakeJournal();
  board->FinishMinigame(true);
  board->FinishMinigame(true);
  // Nothing may be reported before the closing flip ends; the second call must not add another
  // completion.
  EXPECT_THAT(journal, IsEmpty());
  // Only the 0.4 flip has to pass, as no token move comes first.
  RunFor(0.45);
  EXPECT_THAT(TakeJournal(), ElementsAre("onFinish", "complete Maze"));
  EXPECT_THAT(FaceUp(), IsEmpty());
  board->FinishMinigame(true);  // the minigame is no longer active
  RunFor(0.5);
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(TokenTableMoverTest, FinishMinigameWithoutEventsFinishesAtOnce) {
  ASSERT_NE(Board(), nullptr);
  board->FinishMinigame(false);
  // No time runs between the call and this check, and onFinish is absent from the journal.
  EXPECT_THAT(TakeJournal(), ElementsAre("complete Maze"));
}

}  // namespace
}  // namespace minigame_testing
