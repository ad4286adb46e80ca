/*
 * Plays whole boards through the minigame harness. A few strings draw the board, SokobanBoard
 * turns them into scene JSON, and Board loads it, records the events in a journal and runs the
 * set-up step. The tests then tap world positions and compare the journal, the parent of each
 * piece, the node locks and the input state. Note the sense of isBlockerActive() here: it is false
 * while input is locked and true when presses get through.
 */
#include "puzzles/boards/kv_sokoban.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;
using engine::testing::kFrame;

// A board drawn row by row: '.' a free field, 'F' a finish field, 'M' the mover's field, 'B' a
// box, 'X' a box on a finish field, '#' a blocked field (an object, no node), '_' a free field
// without an object. Field (r, c) stands at world (c - 1, 1 - r); the reset button at (3, -1).
// A box has two sprite children: its highlight and its overlay.
std::string SokobanBoard(const std::vector<std::string>& rows, float moveTime) {
  // The first row sets the width, so the drawing needs at least one row and all rows equally long.
  const int r = int(rows.size()), c = int(rows[0].size());
  std::string fieldObjects, fieldEntries;
  for (int i = 0; i < r; ++i) {
    for (int j = 0; j < c; ++j) {
      const char k = rows[size_t(i)][size_t(j)];
      // The id number equals the field's list index: (1, 2) on a board three wide is f5.
      const std::string id = "f" + std::to_string(i * c + j);
      std::string children;
      if (k == 'M') children = R"(, "children": [{"id": "mover", "name": "Mover"}])";
      if (k == 'B' || k == 'X')
        children = R"(, "children": [{"name": "Box)" + id + R"(", "children": [
            {"name": "Highlight", "components": [{"type": "SpriteRenderer", "fields": {"color": [0, 0, 0, 0]}}]},
            {"name": "Overlay", "active": true, "components": [{"type": "SpriteRenderer", "enabled": false}]}]}])";
      // Positions are local to the board object at (-1, 1): field (2, 1) is written as (1, -2) and
      // ends up at world (0, -1).
      if (k != '_')
        fieldObjects += std::string(fieldObjects.empty() ? "" : ",") + R"({"id": ")" + id + R"(", "name": "Field )" +
                        id + R"(", "position": [)" + std::to_string(j) + ", " + std::to_string(-i) +
                        R"(, 0], "components": [{"type": "BoxCollider2D"}])" + children + "}";
      // A '_' gives an entry with neither object nor type, which keeps the default type Free and
      // leaves it to Start to block it.
      std::string entry = k == '_' ? "" : R"("field": {"ref": ")" + id + "\"}";
      if (k == '#') entry += R"(, "type": "Blocked")";
      if (k == 'F' || k == 'X') entry += R"(, "isFinish": true)";
      // Every character adds an entry, even one without an object, so list positions keep matching
      // the drawing.
      fieldEntries += std::string(fieldEntries.empty() ? "" : ",") + "{" + entry + "}";
    }
  }
  // The reset button is a separate root object, so destroying the board does not remove it.
  return R"({"objects": [
    {"id": "reset", "name": "Reset", "position": [3, -1, 0], "components": [{"type": "BoxCollider2D"}]},
    {"name": "Sokoban", "position": [-1, 1, 0], "components": [{"type": "KvSokoban", "fields": {
       "row": )" + std::to_string(r) + R"(, "col": )" + std::to_string(c) +
                           R"(, "dolly": {"ref": "mover"}, "resetButton": {"ref": "reset"},
       "dollyMovementTime": )" + std::to_string(moveTime) + R"(, "dollyRotationTime": 0.125,
       "field": [)" + fieldEntries + R"(]}}],
     "children": [)" + fieldObjects + R"(]}]})";
}

// The box beside the mover pushed onto the finish solves it; a walk holds the input lock (the
// lock step walks to a far field of the second row, whichever the mover is not on).
MINIGAME_CONTRACT(KvSokoban, {.board = SokobanBoard({"MBF", "..."}, 0.25f),
                              .solve = [](MinigameHarness& h, KvSokoban&) { h.TapAt({0, 1, 0}); },
                              .lock = [](MinigameHarness& h, KvSokoban& b) {
                                // Field 5 is (1, 2), at world (1, 0). A tap on the mover's own
                                // field is refused and would start no walk, hence the other end,
                                // field 3, in that case.
                                h.TapAt(b.dollyIndex == 5 ? engine::Vector3(-1, 0, 0) : engine::Vector3(1, 0, 0));
                              }});

class SokobanTest : public MinigameHarness {
 public:
  // Returns null when the scene cannot be authored, which is why callers wrap it in ASSERT_NE.
  KvSokoban* Board(const std::vector<std::string>& rows, float moveTime = 0.25f) {
    const std::string json = SokobanBoard(rows, moveTime);
    if (!Author(json)) return nullptr;
    board = scene().Find("Sokoban")->GetComponent<KvSokoban>();
    AddMarker(&board->gameObject(), "Sokoban");
    // The events are hooked up before the first step because set-up itself can fire onFinish on a
    // board that is already won.
    Note(board->onClick, "onClick");
    Note(board->onFollowPath, "onFollowPath");
    Note(board->onMoveBox, "onMoveBox");
    Note(board->onFinish, "onFinish");
    Step();  // set-up
    return board;
  }

  static engine::Vector3 At(int r, int c) { return {float(c - 1), float(1 - r), 0}; }
  engine::SceneObject* FieldObject(int i) const { return board->field[size_t(i)].field.get(); }
  engine::Vector3 MoverAt() const { return board->dolly->transform().position(); }
  // Gives an empty string for an empty field, so layouts can be compared as plain names.
  std::string OnField(int i) const {
    const engine::SceneObject* child = board->field[size_t(i)].Child();
    return child ? child->name() : "";
  }

  KvSokoban* board = nullptr;
};

TEST_F(SokobanTest, ATapWalksTheShortestRouteOneFieldPerMovementTime) {
  ASSERT_NE(Board({"M.#",
                   "...",
                   "..F"}),
            nullptr);
  EXPECT_TRUE(board->canClick);
  // Empties the journal so that the checks below see nothing but the events of the tap.
  TakeJournal();
  PressAt(At(2, 1));  // three steps: right, down, down (the route the search finds first)
  EXPECT_FALSE(input->isBlockerActive());
  EXPECT_FALSE(board->canClick);
  // Field 7 is 2 * 3 + 1, the target: the index changes at the press, long before the mover gets
  // there.
  EXPECT_EQ(board->dollyIndex, 7);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onFollowPath"));
  RunFor(0.25 - kFrame);  // the press frame made the first step
  ExpectNear(MoverAt(), At(0, 1));
  // The mover's downward axis points along the step.
  ExpectNear(board->dolly->transform().rotation() * engine::Vector3(0, -1, 0), {1, 0, 0});
  RunFor(0.25);
  ExpectNear(MoverAt(), At(1, 1));
  RunFor(0.25);
  ExpectNear(MoverAt(), At(2, 1));
  ExpectNear(board->dolly->transform().rotation() * engine::Vector3(0, -1, 0), {0, -1, 0});
  EXPECT_FALSE(board->canClick);  // the walk ends in the frame after its last step
  Step();
  EXPECT_TRUE(board->canClick);
  EXPECT_TRUE(input->isBlockerActive());
  EXPECT_EQ(OnField(7), "Mover");
  // The mover became a child of field 7 at the press, so a local position of zero shows that the
  // walk in world space ended on its centre.
  ExpectNear(board->dolly->transform().localPosition(), {0, 0, 0});
}

TEST_F(SokobanTest, APushOntoTheFinishFiresOnFinishThenFinishesOnce) {
  ASSERT_NE(Board({"...",
                   "MBF",
                   "..."}),
            nullptr);
  engine::SceneObject* theBox = board->field[4].Child();
  auto* highlight = theBox->transform().GetChild(0)->gameObject().GetComponent<engine::SpriteRenderer>();
  // Opaque red differs from both the colour set at the start of the push and the one set at its
  // end, so each change has to come from the board.
  highlight->color = engine::Color(1, 0, 0, 1);
  EXPECT_TRUE(board->nodes[size_t(board->field[4].nodeIndex)]->isLocked);
  TakeJournal();
  PressAt(At(1, 1));
  EXPECT_EQ(highlight->color, engine::Color(1, 1, 1, 0));  // transparent as the push starts
  // Parents, index and locks are checked before time passes: the push is complete in the data
  // while the box is still sliding.
  EXPECT_EQ(OnField(5), theBox->name());
  EXPECT_EQ(OnField(4), "Mover");
  EXPECT_EQ(board->dollyIndex, 4);
  EXPECT_FALSE(board->nodes[size_t(board->field[4].nodeIndex)]->isLocked);
  EXPECT_TRUE(board->nodes[size_t(board->field[5].nodeIndex)]->isLocked);
  RunFor(0.25);
  ExpectNear(theBox->transform().position(), At(1, 2));
  ExpectNear(MoverAt(), At(1, 1));
  EXPECT_EQ(highlight->color, engine::Color::white());
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onMoveBox", "onFinish", "complete Sokoban"));
  EXPECT_FALSE(board->canClick);
  // A solved board refuses moves through canClick and still gives the global lock back, so other
  // input works.
  EXPECT_TRUE(input->isBlockerActive());
  TapAt(At(0, 0));  // solved: no more moves
  // The box still stands on the finish, so this finds a win again; the empty journal shows that it
  // is not reported twice.
  board->WinCheck();
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(SokobanTest, RefusedTapsLeaveTheBoardIdle) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int r, c;
    bool clicked;  // onClick fired
  };
  // The flag is false where Pressed turns the tap back before onClick, and true where OnFieldClick
  // refuses it afterwards. The last case taps (5, 5), at world (4, -4), where no field lies.
  const Case cases[] = {
      {"the mover's own field", {"M..", "...", "..F"}, 0, 0, false},
      {"a push over the edge", {"..F", "..M", "..B"}, 2, 2, true},
      {"a push against a blocked field", {"MB#", "...", "..F"}, 0, 1, true},
      {"a push against another box", {"MBB", "...", "..F"}, 0, 1, true},
      {"a box two fields away", {"M.B", "...", "..F"}, 0, 2, true},
      {"a blocked field", {"M.#", "...", "..F"}, 0, 2, true},
      {"a field enclosed by boxes", {"M.B", "..B", ".BF"}, 2, 2, true},
      {"nothing", {"M..", "...", "..F"}, 5, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(Board(c.rows), nullptr);
    const int before = board->dollyIndex;
    // The names on all nine fields are kept, so a piece that moved by mistake shows up wherever it
    // went.
    std::vector<std::string> layout;
    for (int i = 0; i < 9; ++i) layout.push_back(OnField(i));
    TakeJournal();
    TapAt(At(c.r, c.c));
    // Twice the movement time, enough for a wrongly started step to finish and be noticed.
    RunFor(0.5);
    EXPECT_EQ(Count("onClick"), c.clicked ? 1 : 0);
    EXPECT_EQ(Count("onMoveBox") + Count("onFollowPath"), 0);
    EXPECT_EQ(board->dollyIndex, before);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(OnField(i), layout[size_t(i)]) << i;
    EXPECT_TRUE(board->canClick);
    EXPECT_TRUE(input->isBlockerActive());
    // The next case builds objects with the same names, so both roots have to go before Find is
    // used again.
    scene().DestroyImmediate(&board->gameObject());
    scene().DestroyImmediate(scene().Find("Reset"));
  }
}

TEST_F(SokobanTest, ResetRestoresBoxesMoverLocksAndOverlays) {
  ASSERT_NE(Board({"M..",
                   ".B.",
                   "..F"}),
            nullptr);
  engine::SceneObject* theBox = board->field[4].Child();
  const engine::Quaternion startRotation = board->dolly->transform().rotation();
  TapAt(At(1, 0));  // walk down
  // One step takes 0.25 and the walk closes a frame later, so 0.5 leaves the board open for the
  // next tap.
  RunFor(0.5);
  // The mover is at (1, 0) and the box at (1, 1), so the push goes to (1, 2), field 5. The finish
  // is field 8, so the board stays unsolved.
  TapAt(At(1, 1));  // push right
  RunFor(0.5);
  EXPECT_EQ(OnField(5), theBox->name());
  EXPECT_EQ(board->dollyIndex, 4);
  TakeJournal();

  TapAt({3, -1, 0});
  // The reset sends no event of its own; onClick comes from the press on the button.
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick"));
  EXPECT_EQ(OnField(0), "Mover");
  EXPECT_EQ(OnField(4), theBox->name());
  EXPECT_EQ(OnField(5), "");
  EXPECT_EQ(board->dollyIndex, 0);
  ExpectNear(board->dolly->transform().localPosition(), {0, 0, 0});
  EXPECT_EQ(board->dolly->transform().rotation(), startRotation);
  // The drawing has no blocked field, so each nodeIndex is valid here, and field 4 is the one that
  // holds a box.
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(board->nodes[size_t(board->field[size_t(i)].nodeIndex)]->isLocked, i == 4) << i;
  for (int c = 0; c < 2; ++c) {
    auto* r = theBox->transform().GetChild(c)->gameObject().GetComponent<engine::SpriteRenderer>();
    // The overlay is authored disabled, so for that sprite this shows that the reset turned it on,
    // with the zero alpha keeping it unseen.
    EXPECT_TRUE(r->enabled());
    EXPECT_EQ(r->color, engine::Color(0, 0, 0, 0));
  }
  EXPECT_TRUE(board->canClick);
  EXPECT_TRUE(input->isBlockerActive());
  TapAt(At(0, 1));  // playable again
  EXPECT_EQ(Count("onFollowPath"), 1);
}

TEST_F(SokobanTest, SetUpLeavesALockItDidNotTake) {
  // Locked before the board exists. The win check during set-up must not lift this lock, so the
  // blocker has to read false afterwards.
  input->DisableInputs();  // the loading screen's lock
  ASSERT_NE(Board({"M..", "...", "..F"}), nullptr);
  EXPECT_FALSE(input->isBlockerActive());
  EXPECT_TRUE(board->canClick);
}

TEST_F(SokobanTest, ABoardWithoutFinishFieldsIsWonAtSetUp) {
  // With no finish field to fail the test, WinCheck keeps its initial answer of true and finishes
  // during set-up, even though a box is on the board.
  ASSERT_NE(Board({"M..", ".B.", "#.."}), nullptr);
  EXPECT_THAT(TakeJournal(), ElementsAre("onFinish", "complete Sokoban"));
  EXPECT_FALSE(board->canClick);
  // The reset runs the win check again and finds the same win, which must not be reported a second
  // time.
  board->ResetScene();
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(SokobanTest, WithoutMovementTimeMovesLandAtOnce) {
  ASSERT_NE(Board({"M..",
                   ".B.",
                   "..F"},
                  0),
            nullptr);
  board->dollyRotationTime = 0;
  PressAt(At(2, 0));
  // No time is run after the press: both steps, fields 3 and 6, are made inside it.
  ExpectNear(MoverAt(), At(2, 0));
  EXPECT_TRUE(board->canClick);
  ReleaseTouch();
  // Brings the mover below the box. From (2, 1) the box at (1, 1) is one row up, so the push sends
  // it to (0, 1), field 1.
  PressAt(At(2, 1));
  ReleaseTouch();
  PressAt(At(1, 1));  // push up
  ExpectNear(board->field[1].Child()->transform().position(), At(0, 1));
  EXPECT_TRUE(board->canClick);
}

TEST_F(SokobanTest, ASkipAndTheEditorFinishChangeNothingUntilAsked) {
  ASSERT_NE(Board({"M..", "...", "..F"}), nullptr);
  TakeJournal();
  // The board passes a skip on to its base class and stays playable, as the walk below shows.
  input->MiniGameSkipped("Sokoban");
  EXPECT_TRUE(board->canClick);
  TapAt(At(0, 1));
  EXPECT_EQ(Count("onFollowPath"), 1);
  // Finishes a board whose finish field is still empty, so onFinish comes from the forced finish
  // and not from the win check.
  board->FinishMinigame(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onFollowPath", "onFinish", "complete Sokoban"));
  board->FinishMinigame(true);  // no longer active
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

}  // namespace
}  // namespace minigame_testing
