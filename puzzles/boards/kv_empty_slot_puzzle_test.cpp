/*
 * Plays a sliding-block board through simulated finger gestures and checks where the blocks end
 * up, what the board logs and which events fire. Two six-character strings describe each board,
 * one for the blocks as placed and one for the blocks wanted; EmptySlotBoard turns them into scene
 * JSON, and the fixture's Board loads it, hooks the events to the journal and runs one step. A
 * test then presses a block's slot, drags to another slot and lets time run for the glide. Board
 * has to be called first, because Slot, On and AlphaOn read the pointer it sets.
 */
#include "puzzles/boards/kv_empty_slot_puzzle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "level/input/mobile_controller.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/boards/board_helpers.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;
using engine::testing::kFrame;

// An authored 2 x 3 board under "Slots": slot n = (r, c) at world (1.5 c - 1.5, 0.75 - 1.5 r).
// `blocks` names the block standing on each slot ('.' none); `wanted` the block each slot expects.
// Blocks are opaque white sprites named by their letter.
std::string EmptySlotBoard(const std::string& blocks, const std::string& wanted, float moveTime) {
  std::string slots, entries;
  for (int n = 0; n < 6; ++n) {
    const int r = n / 3, c = n % 3;
    std::string child;
    // A block is written as a child of its slot; a '.' leaves the slot childless, which is how On
    // and the lock step recognise an empty one.
    if (blocks[size_t(n)] != '.')
      child = R"(, "children": [{"name": ")" + std::string(1, blocks[size_t(n)]) +
              R"(", "components": [{"type": "SpriteRenderer"}]}])";
    slots += std::string(n ? "," : "") + R"({"id": "s)" + std::to_string(n) + R"(", "name": "Slot)" +
             std::to_string(n) + R"(", "position": [)" + std::to_string(1.5 * c - 1.5) + ", " +
             std::to_string(0.75 - 1.5 * r) + R"(, 0], "components": [{"type": "BoxCollider2D"}])" + child + "}";
    const std::string name = wanted[size_t(n)] == '.' ? "" : std::string(1, wanted[size_t(n)]);
    entries += std::string(n ? "," : "") + R"({"slotPosition": {"ref": "s)" + std::to_string(n) +
               R"("}, "correctObject": ")" + name + "\"}";
  }
  return R"({"objects": [
    {"id": "parent", "name": "Slots", "children": [)" + slots + R"(]},
    {"id": "outside", "name": "Outside", "position": [6, 3, 0], "components": [{"type": "BoxCollider2D"}]},
    {"name": "Board", "components": [{"type": "KvEmptySlotPuzzle", "fields": {
       "gridHeight": 2, "gridWidth": 3, "moveTime": )" + std::to_string(moveTime) + R"(,
       "SlotParent": {"ref": "parent"}, "puzzleSlot": [)" + entries + R"(]}}]}]})";
}

// Uses the same formula as the JSON above: slot 5 has row 1 and column 2, giving (1.5, -0.75).
// Change both together, or the gestures miss the slots.
engine::Vector3 EmptySlotAt(int n) { return {1.5f * float(n % 3) - 1.5f, 0.75f - 1.5f * float(n / 3), 0}; }

// A on slot 0, wanted on slot 1: one slide solves it. The lock step slides A up or down, off its
// place, from wherever it stands.
MINIGAME_CONTRACT(KvEmptySlotPuzzle,
                  {.board = EmptySlotBoard("A.....", ".A....", 0.25f),
                   .solve =
                       [](MinigameHarness& h, KvEmptySlotPuzzle&) {
                         h.PressAt(EmptySlotAt(0));
                         h.DragTo(EmptySlotAt(1));
                         // Half a second is twice the 0.25 move time, so the glide is over before
                         // the finger lifts.
                         h.RunFor(0.5);
                         h.ReleaseTouch();
                       },
                   .lock = [](MinigameHarness& h, KvEmptySlotPuzzle& b) {
                     // Slots 0 to 4 are probed and 5 is what remains, so the single block of this
                     // board is found wherever it stands.
                     int n = 0;
                     while (n < 5 && !BoardHelpers::FirstChild(b.puzzleSlot[size_t(n)].slotPosition.get())) ++n;
                     h.PressAt(EmptySlotAt(n));
                     // Goes one row down from the top row and one row up from the bottom: 1 leads
                     // to 4, and 4 leads to 1.
                     h.DragTo(EmptySlotAt(n < 3 ? n + 3 : n - 3));
                     h.ReleaseTouch();
                   }});

class EmptySlotPuzzleTest : public MinigameHarness {
 public:
  KvEmptySlotPuzzle* Board(const std::string& blocks, const std::string& wanted, float moveTime = 0.25f) {
    const std::string json = EmptySlotBoard(blocks, wanted, moveTime);
    if (!Author(json)) return nullptr;
    board = scene().Find("Board")->GetComponent<KvEmptySlotPuzzle>();
    AddMarker(&board->gameObject(), "Slide");
    // The lists are hooked before the first step, so an event fired during set-up would reach the
    // journal too.
    Note(board->completed, "completed");
    Note(board->moveObject, "moveObject");
    Note(board->selectDeselectObject, "selectDeselect");
    Step();  // set-up
    return board;
  }

  static engine::Vector3 At(int n) { return EmptySlotAt(n); }
  engine::SceneObject* Slot(int n) const { return board->puzzleSlot[size_t(n)].slotPosition.get(); }
  std::string On(int n) const {
    const engine::SceneObject* b = BoardHelpers::FirstChild(Slot(n));
    return b ? b->name() : ".";
  }
  // Call this only for a slot that holds a block, since the child is dereferenced directly.
  float AlphaOn(int n) const {
    return BoardHelpers::FirstChild(Slot(n))->GetComponent<engine::SpriteRenderer>()->color.a;
  }

  KvEmptySlotPuzzle* board = nullptr;
};

TEST_F(EmptySlotPuzzleTest, TheGridIsACopyOfTheSlotsRowByRow) {
  ASSERT_NE(Board("A.....", ".A...."), nullptr);
  ASSERT_EQ(board->puzzleSlotGrid.size(), 2u);
  ASSERT_EQ(board->puzzleSlotGrid[1].size(), 3u);
  // Row 1, column 2 is flat index 1 * 3 + 2 = 5.
  EXPECT_EQ(board->puzzleSlotGrid[1][2].slotPosition.get(), Slot(5));
  EXPECT_EQ(board->puzzleSlotGrid[0][1].correctObject, "A");
  EXPECT_EQ(log.Count("Ubaceno na poziciju 12 Polje broj 5"), 1);
  EXPECT_EQ(log.Count("2D Array Filled"), 1);
}

TEST_F(EmptySlotPuzzleTest, PressAndHoldOntoAnEmptyNeighbourGlidesTheBlockUnderTheLock) {
  ASSERT_NE(Board("AB....", ".A..B."), nullptr);
  TakeJournal();
  PressAt(At(1));
  EXPECT_EQ(board->selectedObject.get(), Slot(1));
  EXPECT_FLOAT_EQ(AlphaOn(1), 0.5f);
  // Only the empty orthogonal neighbours accept: (0, 2) and (1, 1).
  std::vector<bool> accepts;
  for (const auto& row : board->puzzleSlotGrid)
    for (const auto& s : row) accepts.push_back(s.canAcceptChild);
  EXPECT_THAT(accepts, ElementsAre(false, false, true, false, true, false));
  DragTo(At(4));
  // The block changes parent as the glide starts, so On names the new slot while the block is
  // still travelling.
  EXPECT_EQ(On(4), "B");
  EXPECT_EQ(board->selectedObject.get(), nullptr);
  EXPECT_FALSE(board->canClick);
  EXPECT_FALSE(input->isBlockerActive());
  EXPECT_FLOAT_EQ(AlphaOn(4), 1.0f);  // the selection look ends once, as the glide starts
  // Together with that first step this makes 0.125 of the 0.25 seconds, so B is midway between
  // slot 1 at (0, 0.75) and slot 4 at (0, -0.75), which is (0, 0).
  RunFor(0.125 - kFrame);  // the hold's frame made the first step
  ExpectNear(BoardHelpers::FirstChild(Slot(4))->transform().position(), (At(1) + At(4)) * 0.5f);
  RunFor(0.25);
  ExpectNear(BoardHelpers::FirstChild(Slot(4))->transform().localPosition(), {0, 0, 0});
  EXPECT_TRUE(input->isBlockerActive());
  EXPECT_TRUE(board->canClick);  // A is still off its slot
  EXPECT_FLOAT_EQ(AlphaOn(4), 1.0f);
  EXPECT_THAT(TakeJournal(), ElementsAre("selectDeselect", "moveObject"));
}

TEST_F(EmptySlotPuzzleTest, TheLockReleasesTheFingerAtOnceWithoutLosingTheBlock) {
  // DisableInputs lifts the finger inside the hold: the release finds nothing selected, the
  // block still moves and its alpha is restored exactly once.
  ASSERT_NE(Board("A.....", ".A...."), nullptr);
  PressAt(At(0));
  DragTo(At(1));
  auto* reader = dynamic_cast<MobileController*>(input->controller.get());
  ASSERT_NE(reader, nullptr);
  EXPECT_FALSE(reader->fingerPressed);  // the release came inside the hold
  EXPECT_EQ(On(1), "A");
  EXPECT_FLOAT_EQ(AlphaOn(1), 1.0f);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(AlphaOn(1), 1.0f);
  EXPECT_TRUE(input->isBlockerActive());
  EXPECT_TRUE(board->won);
  EXPECT_THAT(TakeJournal(), ElementsAre("selectDeselect", "moveObject", "completed", "complete Slide"));
  // A late release and two more frames must leave the blocker flag as the solve left it.
  ReleaseTouch();
  RunFrames(2);
  EXPECT_TRUE(input->isBlockerActive());
}

TEST_F(EmptySlotPuzzleTest, RefusedHoldsWriteCantAcceptAndMoveNothing) {
  struct Case {
    const char* what;
    int over;
  };
  // A stands on slot 0, whose direct neighbours are 1, which holds B, and 3. Each target here
  // therefore breaks a different condition for a move.
  const Case cases[] = {{"diagonal", 4}, {"occupied", 1}, {"two away", 2}, {"the selected slot", 0}};
  for (const Case& c : cases) {
    ASSERT_NE(Board("AB....", "......"), nullptr) << c.what;
    PressAt(At(0));
    log.Clear();
    DragTo(At(c.over));
    HoldFor(2);
    // The hold spans several frames, so the test asks for at least one message and does not fix
    // how often it repeats.
    EXPECT_GE(log.Count("Can't accept"), 1) << c.what;
    EXPECT_EQ(On(0), "A") << c.what;
    EXPECT_TRUE(board->canClick) << c.what;
    ReleaseTouch();
    EXPECT_EQ(board->selectedObject.get(), nullptr) << c.what;
    EXPECT_FLOAT_EQ(AlphaOn(0), 1.0f) << c.what;
    // The roots are removed at once because the next pass looks up its board by name and must not
    // find this one.
    scene().DestroyImmediate(scene().Find("Board"));
    scene().DestroyImmediate(scene().Find("Slots"));
    scene().DestroyImmediate(scene().Find("Outside"));
  }
}

TEST_F(EmptySlotPuzzleTest, PressesOnNothingAnEmptySlotOrASecondBlockSelectNothing) {
  ASSERT_NE(Board("AB....", "......"), nullptr);
  TakeJournal();
  TapAt(At(3));          // empty slot
  TapAt({6, 3, 0});      // outside the slots
  TapAt({-6, -3, 0});    // nothing
  EXPECT_EQ(board->selectedObject.get(), nullptr);
  PressAt(At(0));
  // The finger is still down on A, so the second press is handed to the board directly with a
  // hand-made hit.
  engine::RaycastHit2D second;  // another block pressed while A is selected
  second.collider = Slot(1)->GetComponent<engine::Collider2D>();
  second.gameObject = Slot(1);
  board->Pressed({}, second);
  EXPECT_EQ(board->selectedObject.get(), Slot(0));
  // The single entry is A's own selection; the second press added none.
  EXPECT_THAT(TakeJournal(), ElementsAre("selectDeselect"));
}

TEST_F(EmptySlotPuzzleTest, TheWinNeedsEveryOccupiedSlotRight) {
  // B stands on a slot that expects nothing: A's move does not solve.
  ASSERT_NE(Board("A....B", ".A...."), nullptr);
  PressAt(At(0));
  DragTo(At(1));
  RunFor(0.5);
  EXPECT_FALSE(board->won);
  EXPECT_TRUE(board->canClick);
  EXPECT_EQ(Count("complete Slide"), 0);
}

// The placed and wanted strings are equal from the start, so idle frames alone must not trigger
// the win.
TEST_F(EmptySlotPuzzleTest, AScatteringThatIsAlreadySolvedIsNotReportedBeforeAMove) {
  ASSERT_NE(Board("A.....", "A....."), nullptr);
  RunFrames(3);
  EXPECT_FALSE(board->won);
  EXPECT_THAT(journal, IsEmpty());
}

}  // namespace
}  // namespace minigame_testing
