/*
 * Plays a small turntable board with simulated touches and checks which slot each piece hangs
 * under, the angles, the journal of events and the log. One JSON text serves both the shared
 * contract and the fixture, whose Board() authors it, hooks up the events and runs one step. Some
 * tests go through the whole path of press, drag and release; others set an angle or a parent
 * directly, to test a limit without the finger's rounding. Loops over cases destroy the four root
 * objects after each board, so that lookups by name find the next one.
 */
#include "puzzles/boards/kv_move_rotate_object_puzzle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/boards/board_helpers.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;

engine::Quaternion AboutZ(float degrees) { return engine::Quaternion::AngleAxis(degrees, {0, 0, 1}); }

// Slots under "Slots": S0 (-3, 0) - S1 (-1.5, 0) - T (0, 0) on the turntable - S3 (1.5, 0).
// S1 lines up with T at turntable angle 0, S3 at 90. The turntable "Circle" (radius 1.2) lies
// outside "Slots"; T's own collider (1 x 1, nearer the camera) wins inside it. Piece P stands on
// S1 and belongs on S3 at 90 degrees; piece Q stands on S0 and belongs there at 0. Lock angles
// 0, 90, 88 with a snap distance of 3; the restart button at (5, -3).
std::string TurntableBoard() {
  // Neighbours are listed on both sides, since a step reads only the links of the slot being left.
  // T has no accept angle, because the slot on the other side supplies it. Lock 90 stands before
  // 88 so that the order of the list can be tested.
  return R"({"objects": [
    {"id": "slots", "name": "Slots", "children": [
      {"id": "s0", "name": "S0", "position": [-3, 0, 0], "components": [{"type": "BoxCollider2D"}],
       "children": [{"id": "q", "name": "Q"}]},
      {"id": "s1", "name": "S1", "position": [-1.5, 0, 0], "components": [{"type": "BoxCollider2D"}],
       "children": [{"id": "p", "name": "P"}]},
      {"id": "t", "name": "T", "position": [0, 0, -0.1], "components": [{"type": "BoxCollider2D"}]},
      {"id": "s3", "name": "S3", "position": [1.5, 0, 0], "components": [{"type": "BoxCollider2D"}]}]},
    {"id": "circle", "name": "Circle", "components": [{"type": "CircleCollider2D", "fields": {"radius": 1.2}}]},
    {"id": "restart", "name": "Restart", "position": [5, -3, 0], "components": [{"type": "BoxCollider2D"}]},
    {"name": "Board", "components": [{"type": "KvMoveRotateObjectPuzzle", "fields": {
       "canPlay": true, "slotsParent": {"ref": "slots"}, "circleObject": {"ref": "circle"},
       "restartButton": {"ref": "restart"}, "lockRotations": [0, 90, 88], "circleLockOffset": 3, "camZ": -10,
       "slots": [
         {"slot": {"ref": "s0"}, "neighbourSlots": [{"ref": "s1"}]},
         {"slot": {"ref": "s1"}, "neighbourSlots": [{"ref": "s0"}, {"ref": "t"}], "neighbourIsCircle": true,
          "rotationCircleCanAccept": 0},
         {"slot": {"ref": "t"}, "neighbourSlots": [{"ref": "s1"}, {"ref": "s3"}], "isInsideRotateCircle": true},
         {"slot": {"ref": "s3"}, "neighbourSlots": [{"ref": "t"}], "neighbourIsCircle": true,
          "rotationCircleCanAccept": 90}],
       "pieces": [{"piece": {"ref": "p"}, "correctSlot": {"ref": "s3"}, "correctRotation": 90},
                  {"piece": {"ref": "q"}, "correctSlot": {"ref": "s0"}, "correctRotation": 0}]}}]}]})";
}

// P onto the turntable, a quarter turn, P off onto S3 solves it; nothing takes the input lock.
MINIGAME_CONTRACT(KvMoveRotateObjectPuzzle,
                  {.board = TurntableBoard(), .solve = [](MinigameHarness& h, KvMoveRotateObjectPuzzle&) {
                     h.PressAt({-1.5f, 0, 0});
                     h.DragTo({0, 0, 0}, 4);
                     h.ReleaseTouch();
                     // The press at 20 degrees and radius 0.95 lands on the turntable's rim, clear
                     // of T's collider, so it turns the table and does not pick up P.
                     const float a = 20 * engine::kDeg2Rad;
                     h.PressAt({0.95f * std::cos(a), 0.95f * std::sin(a), 0});
                     h.DragAround({0, 0, 0}, 90);
                     h.ReleaseTouch();
                     // T is back under "Slots" after the snap at 90, the angle S3 accepts, so P
                     // can leave.
                     h.PressAt({0, 0, 0});
                     h.DragTo({1.5f, 0, 0}, 4);
                     h.ReleaseTouch();
                   }});

class TurntableTest : public MinigameHarness {
 public:
  KvMoveRotateObjectPuzzle* Board() {
    const std::string json = TurntableBoard();
    if (!Author(json)) return nullptr;
    board = scene().Find("Board")->GetComponent<KvMoveRotateObjectPuzzle>();
    AddMarker(&board->gameObject(), "Turntable");
    // These names are what the tests look for in the journal. "complete Turntable" comes from the
    // marker added above.
    for (auto [list, name] : {std::pair{&board->completed, "completed"}, {&board->pieceClicked, "pieceClicked"},
                              {&board->pieceMoved, "pieceMoved"}, {&board->startDragRotation, "startDrag"},
                              {&board->endDragRotation, "endDrag"}, {&board->restart, "restart"}})
      Note(*list, name);
    // Set-up records the pieces' starting slots and angles, so changes a test makes afterwards
    // don't alter what a restart restores.
    Step();
    return board;
  }

  engine::SceneObject* Obj(const char* name) { return scene().Find(name); }
  engine::Transform& Circle() { return Obj("Circle")->transform(); }
  std::string ParentOf(const char* piece) {
    const engine::Transform* p = Obj(piece)->transform().parent();
    return p ? p->gameObject().name() : "";
  }
  // The default radius keeps the finger on the bare turntable: T's corners reach out to about
  // 0.71, the colliders of S1 and S3 begin at 1, and the turntable ends at 1.2.
  static engine::Vector3 OnCircle(float degrees, float r = 0.95f) {
    const float a = degrees * engine::kDeg2Rad;
    return {r * std::cos(a), r * std::sin(a), 0};
  }
  // Drags P from its slot to a world point and lets go.
  void DragPiece(engine::Vector3 from, engine::Vector3 to) {
    PressAt(from);
    DragTo(to, 4);
    ReleaseTouch();
  }
  // Turns the turntable with the finger from `from` degrees to `to` degrees around its centre.
  void TurnCircle(float from, float to) {
    PressAt(OnCircle(from));
    // Moves in eighths, so 20 to 110 goes by 11.25 degrees at a time. The board measures from the
    // press, so the number of steps does not change the final angle.
    for (int k = 1; k <= 8; ++k) DragTo(OnCircle(from + (to - from) * float(k) / 8));
    ReleaseTouch();
  }

  KvMoveRotateObjectPuzzle* board = nullptr;
};

TEST_F(TurntableTest, EnteringTheTurntableSlotNeedsItsAngleWithinFiveDegreesAroundTheCircle) {
  struct Case {
    float circleAngle;
    bool enters;
  };
  const Case cases[] = {{0, true}, {4.9f, true}, {5, false}, {355.1f, true}, {354.9f, false}, {-4.9f, true}};
  for (const Case& c : cases) {
    ASSERT_NE(Board(), nullptr);
    // Set directly, so T stays under "Slots" and only the angle decides. 355.1 is 4.9 from 0
    // around the circle and enters; 354.9 is 5.1 away and does not.
    Circle().SetLocalRotation(AboutZ(c.circleAngle));
    DragPiece({-1.5f, 0, 0}, {0, 0, 0});
    EXPECT_EQ(ParentOf("P"), c.enters ? "T" : "S1") << c.circleAngle;
    for (const char* name : {"Slots", "Circle", "Restart", "Board"}) scene().DestroyImmediate(Obj(name));
  }
}

TEST_F(TurntableTest, APieceRidingTheTurntableKeepsItsWorldOrientationAndSolves) {
  ASSERT_NE(Board(), nullptr);
  TakeJournal();
  DragPiece({-1.5f, 0, 0}, {0, 0, 0});
  EXPECT_EQ(ParentOf("P"), "T");
  ExpectNear(Obj("P")->transform().localPosition(), {0, 0, 0});
  // The release tests for the win. P comes first in the list and is on the wrong slot, so it is
  // logged and Q is not looked at.
  EXPECT_EQ(log.Count("Netacan je P"), 1);
  // Leaving towards S3 needs the turntable at 90: refused at 0.
  DragPiece({0, 0, 0}, {1.5f, 0, 0});
  EXPECT_EQ(ParentOf("P"), "T");
  TurnCircle(20, 110);
  EXPECT_FLOAT_EQ(BoardHelpers::LocalZ(Circle()), 90.0f);
  EXPECT_EQ(ParentOf("T"), "Slots");
  // P turned together with its slot, so its angle within T is still 0 although it now stands at 90
  // in the world. Stepping onto the unturned S3 brings that out as a local 90.
  EXPECT_NEAR(BoardHelpers::LocalZ(Obj("P")->transform()), 0.0f, 1e-3f);  // local to T
  DragPiece({0, 0, 0}, {1.5f, 0, 0});
  EXPECT_EQ(ParentOf("P"), "S3");
  EXPECT_NEAR(BoardHelpers::LocalZ(Obj("P")->transform()), 90.0f, 1e-3f);
  EXPECT_FALSE(board->canClick);
  const std::vector<std::string> j = TakeJournal();
  EXPECT_THAT(std::vector<std::string>(j.end() - 2, j.end()), ElementsAre("completed", "complete Turntable"));
  // One for each step that was made; the refused drag towards S3 adds none.
  EXPECT_EQ(std::count(j.begin(), j.end(), "pieceMoved"), 2);
  DragPiece({1.5f, 0, 0}, {0, 0, 0});  // solved: nothing moves, nothing more is reported
  EXPECT_EQ(ParentOf("P"), "S3");
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(TurntableTest, TheReleaseSnapsToTheFirstLockAngleWithinTheOffset) {
  struct Case {
    float releasedAt;
    float after;
    bool snapped;
  };
  // Locks 0, 90, 88 with offset 3.
  const Case cases[] = {{2, 0, true}, {358, 0, true}, {89, 90, true}, {86, 88, true}, {93.5f, 93.5f, false},
                        {45, 45, false}};
  // 89 is 1 degree from both 90 and 88 and takes 90, the earlier in the list. 93.5 is 3.5 from 90,
  // outside the offset, and stays where it is.
  for (const Case& c : cases) {
    ASSERT_NE(Board(), nullptr);
    Circle().SetLocalRotation(AboutZ(c.releasedAt));
    // The point pressed is also the point released, so the turn is zero and only the snap can
    // change the angle.
    TapAt(OnCircle(c.releasedAt + 20));  // a press and release with the finger still
    EXPECT_NEAR(BoardHelpers::LocalZ(Circle()), c.after, 1e-3f) << c.releasedAt;
    // A snap hands T back to "Slots"; without one it stays with the turntable.
    EXPECT_EQ(ParentOf("T"), c.snapped ? "Slots" : "Circle") << c.releasedAt;
    EXPECT_THAT(TakeJournal(), ElementsAre("startDrag", "endDrag")) << c.releasedAt;
    for (const char* name : {"Slots", "Circle", "Restart", "Board"}) scene().DestroyImmediate(Obj(name));
  }
}

TEST_F(TurntableTest, WhileTheTurntableIsOutOfLockItsSlotTakesNoPiece) {
  ASSERT_NE(Board(), nullptr);
  // 45 degrees is more than 3 from each lock angle, so the release snaps to nothing.
  TurnCircle(20, 20 + 45);
  EXPECT_NEAR(BoardHelpers::LocalZ(Circle()), 45.0f, 0.01f);
  EXPECT_EQ(ParentOf("T"), "Circle");
  Circle().SetLocalRotation(AboutZ(0));  // lined up with S1 again, but T is not under "Slots"
  // At angle 0 the accept test would let P in, so the refusal can only come from where T hangs.
  DragPiece({-1.5f, 0, 0}, {0, 0, 0});
  EXPECT_EQ(ParentOf("P"), "S1");
}

TEST_F(TurntableTest, TheWinTestComparesAnglesAroundTheCircleWithinOneDegree) {
  struct Case {
    const char* slot;
    float angle;
    bool wins;
    const char* difference;
  };
  const Case cases[] = {{"S3", 90, true, ""},        {"S3", 91, true, ""},          {"S3", 89, true, ""},
                        {"S3", 91.5f, false, "1.5"}, {"S3", 270, false, "180"},     {"T", 90, false, "0"}};
  for (const Case& c : cases) {
    ASSERT_NE(Board(), nullptr);
    engine::Transform& p = Obj("P")->transform();
    // Puts P in place without a drag, so the result depends on CheckWin alone. False keeps P's
    // local values, and the angle is then set relative to the slot.
    p.SetParent(&Obj(c.slot)->transform(), false);
    p.SetLocalRotation(AboutZ(c.angle));
    Obj("Q")->transform().SetLocalRotation(AboutZ(359.5f));  // 0.5 from 0 across 360
    log.Clear();
    board->CheckWin();
    // Exactly 1 degree off, as at 89 and 91, still wins. On T the angle is right but the slot is
    // wrong, so that case fails with a logged difference of 0.
    EXPECT_EQ(Count("complete Turntable"), c.wins ? 1 : 0) << c.slot << " " << c.angle;
    if (!c.wins) {
      EXPECT_EQ(log.Count("Netacan je P"), 1) << c.angle;
      EXPECT_EQ(log.Count(std::string("Njegova razlika rotacije") + c.difference), 1) << c.angle;
    }
    // Empties the journal so the next case counts its completions from zero.
    TakeJournal();
    for (const char* name : {"Slots", "Circle", "Restart", "Board"}) scene().DestroyImmediate(Obj(name));
  }
}

TEST_F(TurntableTest, RestartReturnsThePiecesButNotTheTurntable) {
  ASSERT_NE(Board(), nullptr);
  Obj("P")->transform().SetLocalRotation(AboutZ(30));
  // An angle of 30 instead of 0 shows that a restart restores the recorded rotation and does not
  // merely clear it.
  board->Start();  // the start is recorded at set-up: record P at 30 degrees
  DragPiece({-1.5f, 0, 0}, {0, 0, 0});
  // The snap at 90 puts T back under "Slots" with P on it, so P has to be brought back from a slot
  // that has turned.
  TurnCircle(20, 110);
  ASSERT_EQ(ParentOf("P"), "T");
  TakeJournal();
  TapAt({5, -3, 0});
  // Going back to the starting slots raises no pieceMoved, since RestartGame sets the parents
  // itself and does not go through TryStep.
  EXPECT_THAT(TakeJournal(), ElementsAre("restart"));
  EXPECT_EQ(ParentOf("P"), "S1");
  EXPECT_NEAR(BoardHelpers::LocalZ(Obj("P")->transform()), 30.0f, 1e-3f);
  ExpectNear(Obj("P")->transform().localPosition(), {0, 0, 0});
  EXPECT_FLOAT_EQ(BoardHelpers::LocalZ(Circle()), 90.0f);
}

TEST_F(TurntableTest, NothingIsTakenWhilePlayIsClosed) {
  ASSERT_NE(Board(), nullptr);
  board->SetCanPlay(false);
  TakeJournal();
  // S0 is taken by Q, so P would stay on S1 even with play open. It is the empty journal that
  // proves the press was ignored, as a taken one would report pieceClicked.
  DragPiece({-1.5f, 0, 0}, {-3, 0, 0});
  TapAt(OnCircle(20));
  EXPECT_EQ(ParentOf("P"), "S1");
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

}  // namespace
}  // namespace minigame_testing
