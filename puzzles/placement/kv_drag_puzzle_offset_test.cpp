/*
 * Checks that a short press turns a piece, a long one drags it, and that the position and rotation
 * tests accept exactly what they should. OffsetBoard writes a two-piece scene as JSON from two
 * specs, and the fixture authors it, hooks the journal and steps once so that Start has run. Tests
 * then time their touches in frames, since the length of a press decides between a turn and a
 * drag. Most of them read the pieces' flags, and the journal shows the order of the events.
 */
#include "puzzles/placement/kv_drag_puzzle_offset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/placement/placement_testing.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The defaults describe P0: outside its rectangle and 90 degrees short of its target, so one tap
// and one drag solve it.
struct OffsetPieceSpec {
  float x = -3, angle = 0;
  float correct = 90;
  bool alternative = false;
  float alternativeAngle = 0;
  bool inArea = false, atRotation = false;  // the authored flags
};

// Pieces P0, P1 under "Table" (at (0, 1)), at local (x, 0, -1), each a 1 x 1 box with a sprite.
// P0's rectangle is x in (0.5, 1.5), y in (-1, 1); P1's x in (1, 3), y in (-1, 1). A tap turns
// a piece by 90 degrees; pressed its sprite's order is 30, let go 5.
std::string OffsetBoard(OffsetPieceSpec p0 = {}, OffsetPieceSpec p1 = {2, 0, 0, true, 180, false, false},
                        bool canPlay = true) {
  Json pieces = Json::array(), records = Json::array();
  const OffsetPieceSpec specs[] = {p0, p1};
  // Each row holds min x, min y, max x, max y, and is split into the two corners below.
  const float rect[2][4] = {{0.5f, -1, 1.5f, 1}, {1, -1, 3, 1}};
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i);
    pieces.push_back({{"id", "p" + n},
                      {"name", "P" + n},
                      {"position", {specs[i].x, 0, -1}},
                      {"rotation", specs[i].angle},
                      {"components", Json::array({{{"type", "BoxCollider2D"}}, {{"id", "sr" + n}, {"type", "SpriteRenderer"}}})}});
    // The flags are written as authored, even where they contradict the position and angle; Start
    // computes them afresh, and one test depends on the difference.
    records.push_back({{"puzzlePiece", GridBoard::Ref("p" + n)},
                       {"spriteRenderer", GridBoard::Ref("sr" + n)},
                       {"inCorrectArea", specs[i].inArea},
                       {"isCorrectRotation", specs[i].atRotation},
                       {"minXYArea", {rect[i][0], rect[i][1]}},
                       {"maxXYArea", {rect[i][2], rect[i][3]}},
                       {"correctRotation", specs[i].correct},
                       {"hasAlternativeCorrectRotation", specs[i].alternative},
                       {"alternativeCorrectRotation", specs[i].alternativeAngle}});
  }
  Json objects = Json::array();
  objects.push_back({{"name", "Table"}, {"position", {0, 1, 0}}, {"children", pieces}});
  objects.push_back({{"name", "Board"},
                     {"components", Json::array({{{"type", "KvDragPuzzleOffset"},
                                                  {"fields", {{"canPlay", canPlay},
                                                              {"pieces", records},
                                                              {"holdingLayerOrder", 30},
                                                              {"releasedLayerOrder", 5},
                                                              {"rotationAngle", 90}}}}})}});
  return Json{{"objects", objects}}.dump();
}

// World points of a piece at local (x, y).
engine::Vector3 OffsetOnTable(float x, float y = 0) { return {x, y + 1, 0}; }

// A press held past the drag delay, a drag and the release.
void OffsetHoldAndDrag(MinigameHarness& h, engine::Vector3 from, engine::Vector3 to) {
  h.PressAt(from);
  // 8 frames last longer than kHoldDelay, so the drag that follows moves the piece instead of
  // ending in a turn.
  h.HoldFor(8);
  h.DragTo(to, 4);
  h.ReleaseTouch();
}

// P0: a tap turns it to 90, a drag takes it into its rectangle; P1 stands right from the start.
MINIGAME_CONTRACT(KvDragPuzzleOffset, {.board = OffsetBoard(), .solve = [](MinigameHarness& h, KvDragPuzzleOffset&) {
                                         // The tap makes P0's angle 90. The drag then grabs it at
                                         // its centre, so it lands exactly at x 1, in the middle
                                         // of its rectangle.
                                         h.TapAt(OffsetOnTable(-3));
                                         OffsetHoldAndDrag(h, OffsetOnTable(-3), OffsetOnTable(1));
                                       }});

class DragPuzzleOffsetTest : public MinigameHarness {
 public:
  // P1's defaults put it at x 2, inside (1, 3), at its target 0, with 180 as the alternative. Its
  // authored flags are false, but Start finds both true.
  KvDragPuzzleOffset* Board(OffsetPieceSpec p0 = {}, OffsetPieceSpec p1 = {2, 0, 0, true, 180, false, false},
                            bool canPlay = true) {
    board = AuthorComponent<KvDragPuzzleOffset>(OffsetBoard(p0, p1, canPlay));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Offset");
    AddStrayPuzzle();
    Note(board->pieceClicked, "clicked");
    Note(board->pieceDropped, "dropped");
    Note(board->rotationClick, "turned");
    Note(board->completed, "completed");
    // Start fires its events during this step, after the listeners are hooked; the test of the
    // authored flags needs to hear them.
    Step();
    return board;
  }
  engine::Transform& Piece(int i) { return board->pieces[size_t(i)].puzzlePiece->transform(); }
  // Read with the same helper as the component's own rotation test, so both see the same number.
  float Angle(int i) { return MinigameHelpers::LocalZ(Piece(i)); }
  int Order(int i) { return board->pieces[size_t(i)].spriteRenderer->sortingOrder; }
  // Called between the cases of a loop, so that the next Board() does not find a second Table or
  // Board in the scene.
  void Clear() {
    for (const char* name : {"Table", "Board", "Stray puzzle"}) scene().DestroyImmediate(scene().Find(name));
    journal.clear();
  }

  KvDragPuzzleOffset* board = nullptr;
};

TEST_F(DragPuzzleOffsetTest, AShortPressTurnsThePieceALongerOneDragsItKeepingTheGrab) {
  struct Case {
    int frames;  // held before the release
    bool turns;
  };
  // 1 and 5 frames stay under the 0.1 second delay, 8 go past it.
  const Case cases[] = {{1, true}, {5, true}, {8, false}};
  for (const Case& c : cases) {
    ASSERT_NE(Board(), nullptr);
    TapEmpty();
    // (0.25, 0.25) from the centre, still inside the 1 x 1 box; a grab at the centre could not
    // show whether the offset is kept.
    PressAt(OffsetOnTable(-2.75f, 0.25f));  // off the piece's centre
    EXPECT_EQ(Order(0), 30);
    // One frame less, because the DragTo below supplies the last one.
    HoldFor(c.frames - 1);
    DragTo(OffsetOnTable(-1.75f, -0.25f), 1);  // moves the piece only once it drags
    ReleaseTouch();
    EXPECT_EQ(Order(0), 5) << c.frames;
    if (c.turns) {
      EXPECT_EQ(Angle(0), 90) << c.frames;
      // The finger moved during the tap, yet the piece stayed where it was.
      EXPECT_EQ(Piece(0).localPosition(), engine::Vector3(-3, 0, -1)) << c.frames;
      EXPECT_EQ(journal, (std::vector<std::string>{"clicked", "turned"})) << c.frames;
    } else {
      EXPECT_EQ(Angle(0), 0) << c.frames;
      EXPECT_EQ(Piece(0).localPosition(), engine::Vector3(-2, -0.5f, -1)) << c.frames;  // the grab offset kept
      EXPECT_EQ(journal, (std::vector<std::string>{"clicked", "dropped"})) << c.frames;
    }
    EXPECT_FALSE(board->isHolding);
    EXPECT_TRUE(InputUnlocked());
    // The empty tap and the press on the piece.
    EXPECT_EQ(stray->presses, 2);
    Clear();
  }
}

TEST_F(DragPuzzleOffsetTest, TheTargetRectangleIsStrict) {
  struct Case {
    engine::Vector3 to;  // local x, y
    bool inside;
  };
  // The edges 0.5, 1.5, 1 and -1 must fail, and 0.984375, which is 1 - 1/64, must pass. These
  // values are exact in binary, so rounding cannot push a piece across an edge.
  const Case cases[] = {{{1, 0, 0}, true},      {{0.5f, 0, 0}, false}, {{1.5f, 0, 0}, false},
                        {{1, 0.984375f, 0}, true}, {{1, 1, 0}, false},    {{1, -1, 0}, false}};
  for (const Case& c : cases) {
    ASSERT_NE(Board(), nullptr);
    TapEmpty();
    // P0 is never turned here and stays at 0 instead of 90, so landing inside does not finish the
    // board.
    OffsetHoldAndDrag(*this, OffsetOnTable(-3), OffsetOnTable(c.to.x, c.to.y));
    EXPECT_EQ(board->pieces[0].inCorrectArea, c.inside) << c.to.x << ", " << c.to.y;
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, 2);
    Clear();
  }
}

TEST_F(DragPuzzleOffsetTest, TheRotationTestIsExactWithoutWrapping) {
  struct Case {
    float startAngle;
    bool right;
  };
  // The start test of a piece whose target is 0.
  const Case cases[] = {{0, true}, {0.5f, true}, {1, false}, {359.5f, false}, {180, false}};
  for (const Case& c : cases) {
    // The third value sets the target to 0. No touch follows, so this reads what Start computed:
    // at 1 degree the difference is not below the tolerance, and at 359.5 it is 359.5.
    ASSERT_NE(Board({-3, c.startAngle, 0}), nullptr);
    EXPECT_EQ(board->pieces[0].isCorrectRotation, c.right) << c.startAngle;
    Clear();
  }
  // Turned: 270 + 90 reads back 0 exactly and counts; a piece at its alternative counts only
  // once it has been turned (180 + 90 * 4).
  ASSERT_NE(Board({-3, 270, 0}, {2, 180, 0, true, 180, false, false}), nullptr);
  TapEmpty();
  // P1 stands at its alternative 180, which Start does not accept.
  EXPECT_FALSE(board->pieces[1].isCorrectRotation);
  TapAt(OffsetOnTable(-3));
  EXPECT_EQ(Angle(0), 0);
  // P0 is now turned right but still lies outside its rectangle, which keeps the board open for
  // the taps on P1.
  EXPECT_TRUE(board->pieces[0].isCorrectRotation);
  std::vector<bool> seen;
  for (int k = 0; k < 4; ++k) {
    TapAt(OffsetOnTable(2));
    seen.push_back(board->pieces[1].isCorrectRotation);
  }
  // 270 and 90 match neither target, 0 matches the main one and 180 the alternative.
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));  // 270, 0, 90, 180
  EXPECT_TRUE(InputUnlocked());
  // The empty tap, one tap on P0 and four on P1.
  EXPECT_EQ(stray->presses, 6);
}

TEST_F(DragPuzzleOffsetTest, TheWinClosesTheBoardAndFinishesOnce) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  TapAt(OffsetOnTable(-3));
  OffsetHoldAndDrag(*this, OffsetOnTable(-3), OffsetOnTable(1));
  // The winning release first reports its own drop, then the board's completion, then the marker.
  EXPECT_THAT(TakeJournal(), ElementsAre("clicked", "turned", "clicked", "dropped", "completed", "complete Offset"));
  EXPECT_FALSE(board->canPlay);
  // P0 is touched where the drag left it, so the tap does hit a piece and only the closed board
  // can refuse it.
  TapAt(OffsetOnTable(1));  // closed
  EXPECT_EQ(Angle(0), 90);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  // The tap on the closed board is counted here as well: the empty tap, the turn, the drag and
  // that one.
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(DragPuzzleOffsetTest, AuthoredFlagsAllSetFinishBeforeTheFirstFrame) {
  // P0 lies at x -3 with angle 0, far from solved; only its authored flags say otherwise.
  ASSERT_NE(Board({-3, 0, 90, false, 0, true, true}, {2, 0, 0, false, 0, true, true}), nullptr);
  EXPECT_THAT(journal, ElementsAre("completed", "complete Offset"));
  EXPECT_FALSE(board->canPlay);
  EXPECT_FALSE(board->pieces[0].isCorrectRotation);  // computed after the test, from the pieces
  TapEmpty();
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 1);
}

TEST_F(DragPuzzleOffsetTest, TouchesOnNoPieceOrOnAClosedBoardTurnAndMoveNothing) {
  ASSERT_NE(Board({}, {2, 0, 0, true, 180, false, false}, false), nullptr);
  TapEmpty();
  TapAt(OffsetOnTable(-3));  // closed
  EXPECT_EQ(Angle(0), 0);
  board->SetCanPlay(true);
  AddStrayPuzzle({5, -2, 0});  // an object that is no piece
  // The hit object is real but in no piece record, so the index becomes -1 and no hold timer is
  // started.
  TapAt({5, -2, 0});
  PressAt({5, -2, 0});
  // Held past the delay, to show that a long press on a foreign object does not begin a drag
  // either.
  HoldFor(8);
  DragTo({0, 0, 0}, 3);
  ReleaseTouch();
  EXPECT_EQ(board->clickedIndex, -1);
  EXPECT_EQ(Angle(0), 0);
  EXPECT_EQ(Angle(1), 0);
  EXPECT_EQ(Piece(0).localPosition(), engine::Vector3(-3, 0, -1));
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
