#include "puzzles/paths/kv_wheels_and_ropes_wheel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzles/common/minigame_contract.h"
#include "puzzles/paths/kv_wheels_and_ropes.h"
#include "puzzles/paths/kv_wheels_and_ropes_test_grid.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The first wheel of the grid carries the contract's marker; the board finishes a play once
// whichever of its wheels' hooks or its own is called (the solve reports through the board's
// own marker, so it is the board's case that solves).
MINIGAME_CONTRACT(KvWheelsAndRopesWheel, {.board = RopeGridDocument(3, 3, {{0, 0, 0}, {0, 0, 2}}, 1)});

// 3 x 3: colour 0 ends at 00 and 02, colour 1 at 20 and 22.
const std::vector<RopeEnd> kRopeEnds3 = {{0, 0, 0}, {0, 0, 2}, {1, 2, 0}, {1, 2, 2}};
// 4 x 4: colour 0 ends at 00 and 30 (left column), colour 1 at 03 and 33 (right column).
const std::vector<RopeEnd> kRopeEnds4 = {{0, 0, 0}, {0, 3, 0}, {1, 0, 3}, {1, 3, 3}};

class WheelsAndRopesWheelTest : public RopeGridHarness {
 public:
  KvWheelsAndRopes* Grid3() { return Grid(3, 3, kRopeEnds3, 2); }
  KvWheelsAndRopes* Grid4() { return Grid(4, 4, kRopeEnds4, 2); }
  engine::SceneObject* Pivot(int r, int c) { return W(r, c)->ropeParent.get(); }
};

// A drag under test after some ropes drawn and released before it; the finger stays down.
struct RopeEnterCase {
  const char* what;
  int size;                         // 3 or 4 (the ends above)
  std::vector<std::string> before;  // drawn and released first
  std::string held;
  std::string ropes0, ropes1;
  std::string marks;
  int segments;                        // live segment objects
  std::vector<std::string> journal;    // of the held drag
  bool drawing;                        // the drag still runs
};

TEST_F(WheelsAndRopesWheelTest, PointerEntersGrowShortenCutConnectOrDoNothing) {
  const RopeEnterCase cases[] = {
      {"grow straight: one shared segment", 4, {}, "00 01 02",
       "00>01>02 | 30", "03 | 33", "E00E/..../..../E..E", 2, {"onClick"}, true},
      {"grow round a corner: a new segment", 4, {}, "00 01 11",
       "00>01>11 | 30", "03 | 33", "E0.E/.0../..../E..E", 3, {"onClick"}, true},
      {"grow round a corner, 3 x 3", 3, {}, "00 10 11",
       "00>10>11 | 02", "20 | 22", "E.E/00./E.E", 3, {"onClick"}, true},
      {"step back on a straight run", 4, {}, "00 01 02 01",
       "00>01 | 30", "03 | 33", "E0.E/..../..../E..E", 2, {"onClick"}, true},
      {"step back round a corner", 4, {}, "00 01 11 01",
       "00>01 | 30", "03 | 33", "E0.E/..../..../E..E", 2, {"onClick"}, true},
      {"a diagonal neighbour", 4, {}, "00 11",
       "00 | 30", "03 | 33", "E..E/..../..../E..E", 1, {"onClick"}, true},
      {"the root", 4, {}, "00 01 00",
       "00>01 | 30", "03 | 33", "E0.E/..../..../E..E", 2, {"onClick"}, true},
      {"another colour's end wheel", 4, {}, "00 01 02 03",
       "00>01>02 | 30", "03 | 33", "E00E/..../..../E..E", 2, {"onClick"}, true},
      {"a wheel of the drawn rope", 4, {}, "00 01 02 12 11 01",
       "00>01>02>12>11 | 30", "03 | 33", "E00E/.00./..../E..E", 4, {"onClick"}, true},
      {"cut a connected rope: both ends keep what hangs from them", 4, {"03 13 23 33"}, "00 01 02 12 13",
       "00>01>02>12>13 | 30", "03 | 33>23", "E00E/..00/...1/E..E", 5, {"onClick", "deconnect1"}, true},
      {"cut a connected rope, 3 x 3", 3, {"20 21 22"}, "00 10 11 21",
       "00>10>11>21 | 02", "20 | 22", "E.E/00./E0E", 4, {"onClick", "deconnect1"}, true},
      {"cut a rope that is not connected: the part on no end wheel goes", 4, {"03 13 23"}, "00 01 02 12 13",
       "00>01>02>12>13 | 30", "03 | 33", "E00E/..00/..../E..E", 4, {"onClick"}, true},
      {"cut the end of a rope that is not connected", 4, {"03 13 23"}, "00 01 02 12 22 23",
       "00>01>02>12>22>23 | 30", "03>13 | 33", "E00E/..01/..00/E..E", 5, {"onClick"}, true},
      {"reach the other end wheel", 4, {}, "00 10 20 30",
       "00>10>20>30", "03 | 33", "E..E/0.../0.../E..E", 1, {"onClick", "connect0"}, false},
      {"reach the other end wheel, 3 x 3", 3, {}, "00 01 02",
       "00>01>02", "20 | 22", "E0E/.../E.E", 1, {"onClick", "connect0"}, false},
      {"join the rope drawn from the other end", 4, {"30 31"}, "00 01 11 21 31",
       "00>01>11>21>31>30", "03 | 33", "E0.E/.0../.0../E0.E", 3, {"onClick", "connect0"}, false},
      {"join it in its middle: what hangs beyond goes", 4, {"30 31 32"}, "00 01 11 21 31",
       "00>01>11>21>31>30", "03 | 33", "E0.E/.0../.0../E0.E", 3, {"onClick", "connect0"}, false},
      {"join a straight run", 4, {"30 20"}, "00 10 20",
       "00>10>20>30", "03 | 33", "E..E/0.../0.../E..E", 1, {"onClick", "connect0"}, false},
  };
  for (const RopeEnterCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.size == 3 ? Grid3() : Grid4(), nullptr);
    TapEmpty();
    for (const std::string& drawn : c.before) Draw(drawn);
    TakeJournal();
    DrawHeld(c.held);
    EXPECT_EQ(Ropes(0), c.ropes0);
    EXPECT_EQ(Ropes(1), c.ropes1);
    EXPECT_EQ(Marks(), c.marks);
    EXPECT_EQ(Segments(), c.segments);
    EXPECT_THAT(TakeJournal(), ElementsAreArray(c.journal));
    EXPECT_EQ(board->isDragging, c.drawing);
    EXPECT_EQ(board->selectedSpecialWheel, c.drawing ? 0 : -1);
    // Every wheel on a rope holds a live segment; the rope's last one after the release too.
    ReleaseTouch();
    for (auto& wheel : board->wheels)
      if (wheel->nextWheel) {
        EXPECT_TRUE(wheel->ropeParent) << Cell(wheel.get()) << " has no segment";
      }
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, int(c.before.size()) + 2);
    ClearGrid();
  }
}

TEST_F(WheelsAndRopesWheelTest, StraightRunsShareOneStretchedSegmentPivotedAtTheirFirstWheel) {
  ASSERT_NE(Grid4(), nullptr);
  Draw("00 01 02 12 22");
  ASSERT_EQ(Segments(), 2);
  engine::SceneObject* run = Pivot(0, 0);
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(Pivot(0, 1), run);
  EXPECT_EQ(run->transform().position(), At(0, 0));
  EXPECT_FLOAT_EQ(W(0, 0)->rope->size.x, 0.75f);
  EXPECT_EQ(run->transform().eulerAngles().z, 0);
  engine::SceneObject* down = Pivot(0, 2);  // the corner starts the next one
  ASSERT_NE(down, nullptr);
  EXPECT_NE(down, run);
  EXPECT_EQ(Pivot(1, 2), down);
  EXPECT_EQ(Pivot(2, 2), down);  // the rope's last wheel holds the last segment
  EXPECT_EQ(down->transform().position(), At(0, 2));
  EXPECT_NEAR(down->transform().eulerAngles().z, 270, 1e-3f);
  EXPECT_FLOAT_EQ(W(2, 2)->rope->size.x, 0.75f);
  EXPECT_EQ(W(2, 2)->rope->color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(W(1, 2)->renderer->sprite.get(), board->specialsToSpawn[0].tokenSprite.get());
}

TEST_F(WheelsAndRopesWheelTest, CutRopesKeepTheirSegmentsPivotedAtTheEndWheelsTheyHangFrom) {
  ASSERT_NE(Grid4(), nullptr);
  Draw("03 13 23 33");  // colour 1 connected down the right column
  Draw("00 01 02 12 13");
  // The part after the cut is rooted at 33 now, its segment turned round to start there.
  ASSERT_NE(Pivot(3, 3), nullptr);
  EXPECT_EQ(Pivot(2, 3), Pivot(3, 3));
  EXPECT_EQ(Pivot(3, 3)->transform().position(), At(3, 3));
  EXPECT_NEAR(Pivot(3, 3)->transform().eulerAngles().z, 90, 1e-3f);
  EXPECT_TRUE(board->specialsToSpawn[1].spin.empty());
  // A press on it draws colour 1 on from there.
  PressAt(At(2, 3));
  EXPECT_EQ(board->startWheel.get(), W(3, 3));
  DragTo(At(1, 3));  // the end of colour 0's rope: cut again
  ReleaseTouch();
  EXPECT_EQ(Ropes(1), "03 | 33>23>13");
  EXPECT_EQ(Ropes(0), "00>01>02>12 | 30");
  EXPECT_EQ(Marks(), "E00E/..01/...1/E..E");
  EXPECT_EQ(Pivot(1, 3), Pivot(3, 3));
  EXPECT_FLOAT_EQ(W(3, 3)->rope->size.x, 0.75f);
  EXPECT_EQ(Segments(), 3);

  // Cutting the end off a loose rope: the rest is pivoted at its end wheel again.
  ClearGrid();
  ASSERT_NE(Grid4(), nullptr);
  Draw("03 13 23");
  Draw("00 01 02 12 22 23");
  ASSERT_NE(Pivot(0, 3), nullptr);
  EXPECT_EQ(Pivot(1, 3), Pivot(0, 3));
  EXPECT_EQ(Pivot(0, 3)->transform().position(), At(0, 3));
  EXPECT_NEAR(Pivot(0, 3)->transform().eulerAngles().z, 270, 1e-3f);
  EXPECT_FLOAT_EQ(W(0, 3)->rope->size.x, 0.5f);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(WheelsAndRopesWheelTest, CuttingAConnectedColourStopsItsSpin) {
  ASSERT_NE(Grid4(), nullptr);
  Draw("03 13 23 33");
  RunFrames(2);
  const float z = W(1, 3)->transform().localEulerAngles().z;
  EXPECT_GT(z, 0);
  Draw("00 01 02 12 13");
  const float kept = W(2, 3)->transform().localEulerAngles().z;
  RunFrames(3);
  EXPECT_EQ(W(2, 3)->transform().localEulerAngles().z, kept);
  EXPECT_FALSE(board->specialsToSpawn[1].isConnected);
  EXPECT_EQ(W(1, 3)->markedID, 0);
}

TEST_F(WheelsAndRopesWheelTest, ThePointerDoesNothingWhileInputIsLocked) {
  ASSERT_NE(Grid3(), nullptr);
  DrawHeld("00 10");
  input->DisableInputs();  // lifts the finger: the drag ends, the rope stays
  EXPECT_EQ(board->selectedSpecialWheel, -1);
  EXPECT_EQ(Ropes(0), "00>10 | 02");
  // A drag state as wiring could leave it; the pointer goes on to 11 under the lock.
  board->selectedSpecialWheel = 0;
  board->startWheel = W(0, 0);
  board->lastSelectedWheel = W(1, 0);
  board->currentWheel = W(1, 0);
  board->lastSelectedGridID = {1, 0};
  DragTo(At(1, 1));
  EXPECT_EQ(W(1, 1)->markedID, -1);
  EXPECT_EQ(Ropes(0), "00>10 | 02");
  input->EnableInputs();
  DragTo(At(1, 2));
  DragTo(At(1, 1));  // input on again: the rope grows
  EXPECT_EQ(W(1, 1)->markedID, 0);
  ReleaseTouch();
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(WheelsAndRopesWheelTest, WalksOverACyclicLinkTableEnd) {
  // 10 and 11 link to each other both ways; 00 points into the loop.
  const Json links = {
      {"w00", {{"nextWheel", GridBoard::Ref("w10")}}},
      {"w10", {{"markedID", 0}, {"nextWheel", GridBoard::Ref("w11")}, {"previousWheel", GridBoard::Ref("w11")}}},
      {"w11", {{"markedID", 0}, {"nextWheel", GridBoard::Ref("w10")}, {"previousWheel", GridBoard::Ref("w10")}}}};
  ASSERT_NE(Grid(3, 3, kRopeEnds3, 2, links), nullptr);
  TapAt(At(1, 0));  // no end wheel behind it: the press is not taken
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick"));
  EXPECT_EQ(board->selectedSpecialWheel, -1);
  board->startWheel = W(0, 0);
  board->Spin();
  EXPECT_LE(board->specialsToSpawn[0].spin.size(), board->wheels.size());
  board->StopSpin(0);
  board->startWheel = nullptr;
  EXPECT_FALSE(W(1, 0)->SameStartPoint());
  // A drag from 02 into the loop joins it and ends.
  DrawHeld("02 12 11");
  EXPECT_FALSE(board->isDragging);
  ReleaseTouch();
  board->ResetMG();
  EXPECT_EQ(Marks(), "E.E/.../E.E");
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
