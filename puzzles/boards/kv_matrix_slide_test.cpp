/*
 * Builds a 4 x 4 sliding board from JSON text and plays it with simulated touches, then checks
 * which cells the pieces cover, the order of events, the indicators and the input lock. One board
 * text serves both the shared contract and the fixture. The fixture's Board() authors it, ties the
 * events to a journal and runs one step, so the tests start from a set-up board. Drag and Tap let
 * 0.3 s pass, longer than the 0.25 s slides and turns, so cells are read after the motion has
 * ended. Tests that need several boards destroy the old one first.
 */
#include "puzzles/boards/kv_matrix_slide.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/boards/board_helpers.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;
using D = KvMatrixSlide::Dirrection;

// A 4 x 4 board, field (r, c) "F rc" at world (1.2 c - 1.8, 1.8 - 1.2 r). Pieces:
//   0 "Bar":   3 cells up from (2, 2), rotatable, its indicator spins (a KvTransform);
//   1 "Dot":   1 cell at (3, 3), rotatable;
//   2 "Block": 2 cells right from (3, 1), not rotatable.
// Field (3, 3) must end empty. Indicators are sprites with instant faders, dark at the start.
std::string MatrixBoard() {
  // Both lists grow in the same loop, so the n-th field entry refers to the n-th object. That
  // makes the order row-major, with list id = 4 * row + column: field (3, 1) is id 13.
  std::string objects, entries;
  for (int n = 0; n < 16; ++n) {
    const int r = n / 4, c = n % 4;
    const std::string k = std::to_string(r) + std::to_string(c);
    std::string child;
    // A piece's data names no cell. Its anchor is the field it is authored under, so Bar under
    // "f22" gets field id 2 * 4 + 2 = 10.
    if (k == "22") child = R"(, "children": [{"id": "bar", "name": "Bar"}])";
    if (k == "33") child = R"(, "children": [{"id": "dot", "name": "Dot"}])";
    if (k == "31") child = R"(, "children": [{"id": "block", "name": "Block"}])";
    // The comma goes before each element except the first, since JSON allows none at either end of
    // a list.
    objects += std::string(n ? "," : "") + R"({"id": "f)" + k + R"(", "name": "F )" + k + R"(", "position": [)" +
               std::to_string(1.2 * c - 1.8) + ", " + std::to_string(1.8 - 1.2 * r) +
               R"(, 0], "components": [{"type": "BoxCollider2D"}])" + child + "}";
    entries += std::string(n ? "," : "") + R"({"field": {"ref": "f)" + k + "\"}" +
               (k == "33" ? R"(, "dontOccupie": true)" : "") + "}";
  }
  // Block leaves out canRotate and rotateObject, so it keeps the default of false and has no
  // indicator. The indicators have no colliders, so touches go to the fields alone.
  return R"({"objects": [
    {"name": "Fields", "children": [)" + objects + R"(]},
    {"id": "indBar", "name": "Ind Bar", "position": [6, 3, 0], "components": [
      {"type": "SpriteRenderer", "fields": {"color": [1, 1, 1, 0]}}, {"type": "KvSpriteFader"},
      {"type": "KvTransform", "fields": {"rotateFullCircleDontStop": true, "rotateFullCircleTime": 1}}]},
    {"id": "indDot", "name": "Ind Dot", "position": [6, 1, 0], "components": [
      {"type": "SpriteRenderer", "fields": {"color": [1, 1, 1, 0]}}, {"type": "KvSpriteFader"}]},
    {"name": "Board", "components": [{"type": "KvMatrixSlide", "fields": {
       "matrixWidth": 4, "movementTime": 0.25, "rotationTime": 0.25, "fields": [)" + entries + R"(],
       "pieces": [
         {"piece": {"ref": "bar"}, "canRotate": true, "fieldsOccupied": 3, "dirrection": "Up", "rotateObject": {"ref": "indBar"}},
         {"piece": {"ref": "dot"}, "canRotate": true, "fieldsOccupied": 1, "dirrection": "Up", "rotateObject": {"ref": "indDot"}},
         {"piece": {"ref": "block"}, "fieldsOccupied": 2, "dirrection": "Right"}]}}]}]})";
}

// The same formula as the positions in MatrixBoard, and the two must change together or touches
// miss their fields. Row 0 is the top row: (0, 0) is at (-1.8, 1.8) and (3, 3) at (1.8, -1.8).
engine::Vector3 MatrixAt(int r, int c) { return {1.2f * float(c) - 1.8f, 1.8f - 1.2f * float(r), 0}; }

// Dot up off the field that must end empty solves it; the lock step slides Block left or right.
// Bar's indicator spins for ever.
MINIGAME_CONTRACT(KvMatrixSlide, {.board = MatrixBoard(),
                                  .solve =
                                      [](MinigameHarness& h, KvMatrixSlide&) {
                                        h.PressAt(MatrixAt(3, 3));
                                        h.DragTo(MatrixAt(2, 3));
                                        // The win test comes at the end of the slide, so the 0.25
                                        // s must pass before the board counts as solved.
                                        h.RunFor(0.3);
                                        h.ReleaseTouch();
                                      },
                                  .lock = [](MinigameHarness& h, KvMatrixSlide& b) {
                                    // The step can be run again: from anchor 13 Block slides left
                                    // to 12, and from there back right. No time is run after the
                                    // drag, so the slide still holds the lock on return.
                                    const bool atStart = b.pieces[2].fieldId == 13;
                                    h.PressAt(MatrixAt(3, atStart ? 1 : 0));
                                    h.DragTo(MatrixAt(3, atStart ? 0 : 2));
                                    h.ReleaseTouch();
                                  },
                                  .idle = {"Ind Bar"}});

class MatrixSlideTest : public MinigameHarness {
 public:
  // Returns null when the board can't be authored, so the tests assert on the result before they
  // use `board`.
  KvMatrixSlide* Board() {
    const std::string json = MatrixBoard();
    if (!Author(json)) return nullptr;
    board = scene().Find("Board")->GetComponent<KvMatrixSlide>();
    AddMarker(&board->gameObject(), "Matrix");
    Note(board->onClick, "onClick");
    Note(board->onMove, "onMove");
    Note(board->onFinish, "onFinish");
    // Runs after the events are hooked up, so whatever this step raises lands in the journal; the
    // set-up test relies on that to show that nothing was raised.
    Step();
    return board;
  }
  static engine::Vector3 At(int r, int c) { return MatrixAt(r, c); }
  // The board as rows of piece ids ('.' free).
  std::vector<std::string> Cells() const {
    // Reads the board's own bookkeeping, not the positions in the scene. One character per cell
    // works for piece ids 0 to 9.
    std::vector<std::string> rows(4, std::string(4, '.'));
    for (int n = 0; n < 16; ++n)
      if (board->fields[size_t(n)].pieceId >= 0) rows[size_t(n / 4)][size_t(n % 4)] = char('0' + board->fields[size_t(n)].pieceId);
    return rows;
  }
  float IndicatorAlpha(const char* name) {
    return scene().Find(name)->GetComponent<engine::SpriteRenderer>()->color.a;
  }
  // The finger stays down until the slide is over. A blocked drag is released on another field
  // than the pressed one, so it does not turn the piece instead.
  void Drag(int r0, int c0, int r1, int c1) {
    PressAt(At(r0, c0));
    DragTo(At(r1, c1));
    RunFor(0.3);
    ReleaseTouch();
    Step();
  }
  // The turn starts at the release, so the waiting comes after it.
  void Tap(int r, int c) {
    TapAt(At(r, c));
    RunFor(0.3);
  }
  // Lists each root object of MatrixBoard. One left behind could be found by name in place of its
  // successor on the next board.
  void Clear() {
    for (const char* name : {"Fields", "Ind Bar", "Ind Dot", "Board"}) scene().DestroyImmediate(scene().Find(name));
  }

  KvMatrixSlide* board = nullptr;
};

TEST_F(MatrixSlideTest, SetUpMarksEveryCellOfEveryPiece) {
  ASSERT_NE(Board(), nullptr);
  EXPECT_THAT(Cells(), ElementsAre("..0.", "..0.", "..0.", ".221"));
  EXPECT_EQ(board->pieces[0].fieldId, 10);
  EXPECT_EQ(board->pieces[2].fieldId, 13);
  EXPECT_TRUE(board->pieces[0].haveSpaceToRotate);
  // The sprites are authored with alpha 0, so a value of 1 shows that set-up itself lit the
  // indicators.
  EXPECT_FLOAT_EQ(IndicatorAlpha("Ind Bar"), 1.0f);
  EXPECT_FLOAT_EQ(IndicatorAlpha("Ind Dot"), 1.0f);
  EXPECT_THAT(journal, IsEmpty());  // (3, 3) is covered; no win test before the first move
}

TEST_F(MatrixSlideTest, TheTurnTestNeedsTheSweptSquareFree) {
  struct Case {
    const char* what;
    int blocked;  // list id of a cell taken by another piece, or -1
    bool turns;
  };
  // The bar stands on column 2, rows 0 to 2; turning left sweeps rows 0..2, columns 0..2.
  const Case cases[] = {{"nothing in the way", -1, true}, {"top left corner", 0, false},
                        {"next to the anchor", 9, false}, {"left of the middle", 5, false},
                        {"right of the bar", 7, true},    {"below the anchor", 14, true}};
  ASSERT_NE(Board(), nullptr);
  for (const Case& c : cases) {
    // 99 is the id of no real piece, so resetting it to -1 frees the last case's cell and leaves
    // the pieces' own marks alone.
    for (auto& f : board->fields) f.pieceId = f.pieceId == 99 ? -1 : f.pieceId;
    // Ids 0 and 5 are cells (0, 0) and (1, 1). The bar covers them neither before nor after the
    // turn, yet they block it, because the whole 3 x 3 square must be free.
    if (c.blocked >= 0) board->fields[size_t(c.blocked)].pieceId = 99;
    EXPECT_EQ(board->CanRotate(0), c.turns) << c.what;
  }
  EXPECT_TRUE(board->CanRotate(1));  // one cell: its own placement
  // The enum runs Up, Down, Left, Right, so a turn is not a step to the next value. The four
  // checks close the circle.
  EXPECT_EQ(KvMatrixSlide::TurnOf(D::Up), D::Left);
  EXPECT_EQ(KvMatrixSlide::TurnOf(D::Left), D::Down);
  EXPECT_EQ(KvMatrixSlide::TurnOf(D::Down), D::Right);
  EXPECT_EQ(KvMatrixSlide::TurnOf(D::Right), D::Up);
}

TEST_F(MatrixSlideTest, ADragSlidesOneCellVerticalFirstOnlyIntoFreeCells) {
  struct Case {
    const char* what;
    int r0, c0, r1, c1;
    std::vector<std::string> after;
  };
  // A piece's own cells don't block it: Block going left needs (3, 0) and (3, 1), and already
  // covers the second. The bar is pressed at its middle cell, and all three cells move along.
  const Case cases[] = {
      {"diagonal goes up", 3, 3, 2, 2, {"..0.", "..0.", "..01", ".22."}},
      {"left", 3, 1, 3, 0, {"..0.", "..0.", "..0.", "22.1"}},
      {"into another piece", 3, 2, 3, 3, {"..0.", "..0.", "..0.", ".221"}},
      {"a bar sideways", 1, 2, 1, 3, {"...0", "...0", "...0", ".221"}},
      {"off the board", 1, 2, 0, 2, {"..0.", "..0.", "..0.", ".221"}},
      {"down into a piece", 2, 2, 3, 2, {"..0.", "..0.", "..0.", ".221"}},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh board. The first one moves Dot off (3, 3), which solves the board
    // and closes it to further presses.
    ASSERT_NE(Board(), nullptr) << c.what;
    Drag(c.r0, c.c0, c.r1, c.c1);
    EXPECT_THAT(Cells(), ElementsAreArray(c.after)) << c.what;
    Clear();
  }
}

TEST_F(MatrixSlideTest, ASlideGlidesUnderTheLockAndMovesAtMostOneCellPerPress) {
  ASSERT_NE(Board(), nullptr);
  TakeJournal();
  PressAt(At(3, 1));
  DragTo(At(3, 0));
  // The piece hangs under its new field as soon as the slide begins; only its position glides
  // after.
  EXPECT_EQ(scene().Find("Block")->transform().parent()->gameObject().name(), "F 30");
  // Reads the other way round from its name: false while the slide holds the input lock, true once
  // it is released.
  EXPECT_FALSE(input->isBlockerActive());
  EXPECT_FALSE(board->canClick);
  DragTo(At(2, 0));  // the finger goes on: no second move
  RunFor(0.3);
  ExpectNear(scene().Find("Block")->transform().position(), At(3, 0));
  EXPECT_TRUE(input->isBlockerActive());
  EXPECT_TRUE(board->canClick);
  // The finished slide has used up the press, so dragging on with the finger still down finds no
  // piece to move.
  EXPECT_EQ(board->pressedFieldId, -1);
  DragTo(At(1, 0));
  ReleaseTouch();
  Step();
  EXPECT_THAT(Cells(), ElementsAre("..0.", "..0.", "..0.", "22.1"));
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onMove"));
}

TEST_F(MatrixSlideTest, AReleaseOnThePressedFieldTurnsTheBarAboutItsAnchor) {
  ASSERT_NE(Board(), nullptr);
  // The press is on the middle cell, but the turn is about the anchor (2, 2), so the bar ends on
  // row 2, columns 0 to 2.
  Tap(1, 2);
  EXPECT_EQ(board->pieces[0].dirrection, D::Left);
  EXPECT_THAT(Cells(), ElementsAre("....", "....", "000.", ".221"));
  EXPECT_NEAR(BoardHelpers::LocalZ(scene().Find("Bar")->transform()), 90.0f, 1e-3f);
  EXPECT_TRUE(input->isBlockerActive());
  // A one-cell piece turns in place; the not rotatable block does nothing.
  Tap(3, 3);
  EXPECT_EQ(board->pieces[1].dirrection, D::Left);
  EXPECT_EQ(board->pieces[1].fieldId, 15);
  EXPECT_NEAR(BoardHelpers::LocalZ(scene().Find("Dot")->transform()), 90.0f, 1e-3f);
  Tap(3, 2);
  EXPECT_THAT(Cells(), ElementsAre("....", "....", "000.", ".221"));
  EXPECT_TRUE(board->canClick);
}

TEST_F(MatrixSlideTest, TheIndicatorShowsExactlyWhenATurnIsPossible) {
  ASSERT_NE(Board(), nullptr);
  Drag(3, 1, 3, 0);  // block to (3, 0): the bar keeps its room
  EXPECT_FLOAT_EQ(IndicatorAlpha("Ind Bar"), 1.0f);
  Drag(3, 0, 2, 0);  // block up into the bar's square
  EXPECT_THAT(Cells(), ElementsAre("..0.", "..0.", "220.", "...1"));
  EXPECT_FALSE(board->pieces[0].haveSpaceToRotate);
  EXPECT_FLOAT_EQ(IndicatorAlpha("Ind Bar"), 0.0f);
  Tap(1, 2);  // no room: nothing turns
  EXPECT_EQ(board->pieces[0].dirrection, D::Up);
  EXPECT_TRUE(board->canClick);
  // 200 degrees lies 160 from 0 around the circle, well outside the limit of 90 below. At one
  // circle per second, 90 leaves the restarted spin a quarter of a second.
  scene().Find("Ind Bar")->transform().SetLocalRotation(engine::Quaternion::AngleAxis(200, {0, 0, 1}));
  Drag(2, 0, 3, 0);  // back down: shown again, its spin restarted from the start
  EXPECT_TRUE(board->pieces[0].haveSpaceToRotate);
  EXPECT_FLOAT_EQ(IndicatorAlpha("Ind Bar"), 1.0f);
  EXPECT_LT(BoardHelpers::AngleDistance(BoardHelpers::LocalZ(scene().Find("Ind Bar")->transform()), 0), 90.0f);
}

TEST_F(MatrixSlideTest, FreeingTheMarkedFieldSolvesOnceAndFadesTheIndicators) {
  ASSERT_NE(Board(), nullptr);
  TakeJournal();
  Drag(3, 3, 2, 3);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onMove", "onFinish", "complete Matrix"));
  EXPECT_FLOAT_EQ(IndicatorAlpha("Ind Bar"), 0.0f);
  EXPECT_FLOAT_EQ(IndicatorAlpha("Ind Dot"), 0.0f);
  // After an ordinary slide this is true again; a solved board keeps it false, so the drag and the
  // tap below raise no event.
  EXPECT_FALSE(board->canClick);
  Drag(2, 3, 3, 3);
  Tap(1, 2);
  EXPECT_THAT(TakeJournal(), IsEmpty());
  EXPECT_THAT(Cells(), ElementsAre("..0.", "..0.", "..01", ".22."));
}

TEST_F(MatrixSlideTest, APressOnNothingLeavesNoPressBehindForALaterDrag) {
  ASSERT_NE(Board(), nullptr);
  TapAt(At(3, 1));  // the block: pressed and released
  PressAt({-6, -3, 0});  // nothing
  // (3, 0) is next to the field tapped before, so a press remembered from that tap would slide
  // Block left here.
  DragTo(At(3, 0));
  ReleaseTouch();
  RunFor(0.3);
  EXPECT_THAT(Cells(), ElementsAre("..0.", "..0.", "..0.", ".221"));
}

}  // namespace
}  // namespace minigame_testing
