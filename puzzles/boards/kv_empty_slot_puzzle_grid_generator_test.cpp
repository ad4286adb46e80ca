/*
 * Tests the generated boards by writing small scenes as JSON, letting the generator run for a step
 * and reading back the puzzle's slots and the scene tree. The first fixture checks the layout, the
 * scaling and the placing of two blocks. The second turns a board into a string with one character
 * per slot and compares it with a breadth-first search of its own, which does not rely on the
 * generator's solver. The last test follows that search back to the solved board with simulated
 * touches. Random draws happen during the step, so a seed has to be set before the scene is made.
 */
#include "puzzles/boards/kv_empty_slot_puzzle_grid_generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>
#include <set>
#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/boards/board_helpers.h"
#include "puzzles/boards/kv_empty_slot_puzzle.h"

namespace minigame_testing {
namespace {

using engine::testing::ExpectNear;

// A 7 x 5 background at the origin with paddings of 0.5, gaps of 0.5 and a 1-unit slot sprite;
// 2 rows x 3 columns fitted inside; blocks A and B wait at the side.
class EmptySlotGridGeneratorTest : public MinigameHarness {
 public:
  // The arguments are JSON objects separated by commas, pasted into the two index lists. Sprite
  // sizes are given at 100 to the unit, so 700 x 500 is the 7 x 5 background. The puzzle is
  // authored disabled, so finding it enabled later shows that the generator got to its end.
  KvEmptySlotPuzzleGridGenerator* Generator(const std::string& inactive, const std::string& blocks) {
    const std::string json = R"({"assets": [
        {"type": "Sprite", "id": "unit", "fields": {"size": [100, 100]}},
        {"type": "Sprite", "id": "bgSprite", "fields": {"size": [700, 500]}}],
      "templates": [{"id": "sample", "name": "Slot", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": {"ref": "unit"}}}, {"type": "BoxCollider2D"}]}],
      "objects": [
        {"id": "a", "name": "A", "position": [7, 3, 0], "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "unit"}}}]},
        {"id": "b", "name": "B", "position": [7, 1, 0], "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "unit"}}}]},
        {"id": "bg", "name": "Background", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "bgSprite"}}}]},
        {"name": "Board", "components": [
          {"type": "KvEmptySlotPuzzle", "enabled": false},
          {"type": "KvEmptySlotPuzzleGridGenerator", "fields": {
            "fixedSlotSize": false, "gridSize": {"x": 2, "y": 3}, "slotSpacing": [0.5, 0.5],
            "padding": {"top": 0.5, "bottom": 0.5, "left": 0.5, "right": 0.5}, "moveTime": 0.25,
            "slotSample": {"ref": "sample"}, "backgroundSprite": {"ref": "bg"},
            "IndexOfInactiveSlots": [)" + inactive + R"(],
            "IndexOfCorrectBlocks": [)" + blocks + R"(]}}]}]})";
    // A scene that cannot be authored gives null, which the tests assert against before using the
    // members.
    if (!Author(json)) return nullptr;
    generator = scene().Find("Board")->GetComponent<KvEmptySlotPuzzleGridGenerator>();
    puzzle = scene().Find("Board")->GetComponent<KvEmptySlotPuzzle>();
    // The board does not exist until this step has run the generator's Start.
    Step();
    return generator;
  }

  KvEmptySlotPuzzleGridGenerator* generator = nullptr;
  KvEmptySlotPuzzle* puzzle = nullptr;
};

TEST_F(EmptySlotGridGeneratorTest, SlotsFitTheBackgroundAndInactiveSlotsLeaveHoles) {
  ASSERT_NE(Generator(R"({"row": 0, "col": 1})", R"({"gameObjectName": {"ref": "a"}, "slotNum": {"row": 1, "col": 2}})"),
            nullptr);
  EXPECT_FLOAT_EQ(generator->SpriteScaleX, 5.0f / 3);  // (7 - 1 - 0.5 x 2) / (1 x 3)
  EXPECT_FLOAT_EQ(generator->SpriteScaleY, 1.75f);     // (5 - 1 - 0.5) / (1 x 2)
  // By now the field holds the pitch, the gap plus the scaled slot, and no longer the authored
  // 0.5.
  EXPECT_FLOAT_EQ(generator->slotSpacing.x, 0.5f + 5.0f / 3);
  EXPECT_FLOAT_EQ(generator->slotSpacing.y, 0.5f + 1.75f);
  ASSERT_TRUE(puzzle->enabled());
  EXPECT_EQ(puzzle->gridHeight, 2);
  EXPECT_EQ(puzzle->gridWidth, 3);
  EXPECT_EQ(puzzle->SlotParent.get(), scene().Find("Background"));
  ASSERT_EQ(puzzle->puzzleSlot.size(), 6u);
  // Row 0, column 1 is slot 1 in a grid three wide; the entry stays but has no object.
  EXPECT_TRUE(puzzle->puzzleSlot[1].inactive);
  EXPECT_EQ(puzzle->puzzleSlot[1].slotPosition.get(), nullptr);
  // Six slots less the hole. Block A hangs under a slot and does not count as a child of the
  // background.
  EXPECT_EQ(scene().Find("Background")->transform().childCount(), 5);
  // The top-left corner inward, then one pitch per column and row; slot 1 is a hole.
  const float x0 = -3.5f + 0.5f + 0.5f * 5.0f / 3, y0 = 2.5f - 0.5f - 0.5f * 1.75f;
  const float px = 0.5f + 5.0f / 3, py = 0.5f + 1.75f;
  // In numbers x0 is about -2.17 and y0 is 1.125. Two pitches of about 2.17 put slot 2 at +2.17,
  // the mirror of slot 0, so the columns sit centred on the background.
  ExpectNear(puzzle->puzzleSlot[0].slotPosition->transform().position(), {x0, y0, 0});
  ExpectNear(puzzle->puzzleSlot[2].slotPosition->transform().position(), {x0 + 2 * px, y0, 0});
  // Slot 4 is row 1, column 1: one pitch right and one down, near (0, -1.125).
  ExpectNear(puzzle->puzzleSlot[4].slotPosition->transform().position(), {x0 + px, y0 - py, 0});
  ExpectNear(puzzle->puzzleSlot[4].slotPosition->transform().localScale(), {5.0f / 3, 1.75f, 1});
  // Row 1, column 2 is slot 2 + 1 x 3 = 5, and it expects the name of the referenced object.
  EXPECT_EQ(puzzle->puzzleSlot[5].correctObject, "A");
  EXPECT_EQ(puzzle->puzzleSlot[0].correctObject, "");
  // The grid holds copies, so this shows they were taken after the hole was marked.
  EXPECT_TRUE(puzzle->puzzleSlotGrid[0][1].inactive);
}

TEST_F(EmptySlotGridGeneratorTest, BlocksLandOnDistinctFreeSlotsScaledLikeTheSlots) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    // Comes before Generator, whose step already draws the slots.
    Seed(seed);
    ASSERT_NE(Generator("", R"({"gameObjectName": {"ref": "a"}, "slotNum": {"row": 0, "col": 0}},
                             {"gameObjectName": {"ref": "b"}, "slotNum": {"row": 0, "col": 1}})"),
              nullptr);
    std::set<engine::SceneObject*> parents;
    for (const char* name : {"A", "B"}) {
      engine::SceneObject* block = scene().Find(name);
      engine::SceneObject* slot = &block->transform().parent()->gameObject();
      // A block's parent must be a slot and its grandparent the background.
      EXPECT_EQ(slot->transform().parent(), &scene().Find("Background")->transform()) << seed;
      ExpectNear(block->transform().localPosition(), {0, 0, 0});
      // World scale, not local: a block is as large as its slot, with no second scaling from the
      // parent.
      ExpectNear(block->transform().lossyScale(), {5.0f / 3, 1.75f, 1});
      parents.insert(slot);
    }
    // Two different parents mean that the blocks did not land on the same slot.
    EXPECT_EQ(parents.size(), 2u) << seed;
    // The next round makes objects of the same names, and Find must not return these old ones.
    for (const char* name : {"Board", "Background", "A", "B"}) scene().DestroyImmediate(scene().Find(name));
  }
}

TEST_F(EmptySlotGridGeneratorTest, ABlockWithoutAFreeSlotStaysWhereItIs) {
  // Five inactive slots leave one: A takes it, B has nowhere to go.
  ASSERT_NE(Generator(R"({"row": 0, "col": 1}, {"row": 0, "col": 2}, {"row": 1, "col": 0},
                         {"row": 1, "col": 1}, {"row": 1, "col": 2})",
                      R"({"gameObjectName": {"ref": "a"}, "slotNum": {"row": 0, "col": 0}},
                         {"gameObjectName": {"ref": "b"}, "slotNum": {"row": 0, "col": 1}})"),
            nullptr);
  // A comes first in the list, so it takes the single free slot.
  EXPECT_EQ(BoardHelpers::FirstChild(puzzle->puzzleSlot[0].slotPosition.get()), scene().Find("A"));
  EXPECT_EQ(scene().Find("B")->transform().parent(), nullptr);
  // B was dropped from the list before placing, so neither its parent nor its authored position
  // changes.
  ExpectNear(scene().Find("B")->transform().position(), {7, 1, 0});
  EXPECT_EQ(log.CountContaining("no free slot for block B"), 1);
  EXPECT_TRUE(puzzle->enabled());
}


// Boards made by the generator on a 4.5 x 4.5 background with 1-unit slots 0.5 apart: slot
// (r, c) stands at world (1.5 c - 1.5, 1.5 - 1.5 r). Every slot but those listed as `empty` or
// `holes` expects a block, named "P<slot>"; `holes` are left out of the board.
class SlideBoardGeneratorTest : public MinigameHarness {
 public:
  // `holes` and `empty` hold slot numbers counted row by row; `what` labels failures in the trace.
  struct Shape {
    const char* what;
    int rows, cols;
    std::set<int> holes, empty;
  };

  KvEmptySlotPuzzle* Generate(const Shape& s) {
    std::string blockObjects, blocks, inactive;
    for (int n = 0; n < s.rows * s.cols; ++n) {
      if (s.holes.count(n)) {
        // Division and remainder undo the numbering: slot 5 in three columns is row 1, column 2.
        inactive += std::string(inactive.empty() ? "" : ",") + R"({"row": )" + std::to_string(n / s.cols) +
                    R"(, "col": )" + std::to_string(n % s.cols) + "}";
        continue;
      }
      if (s.empty.count(n)) continue;
      const std::string id = "p" + std::to_string(n);
      blockObjects += R"(, {"id": ")" + id + R"(", "name": "P)" + std::to_string(n) +
                      R"(", "position": [7, 0, 0], "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "unit"}}}]})";
      blocks += std::string(blocks.empty() ? "" : ",") + R"({"gameObjectName": {"ref": ")" + id +
                R"("}, "slotNum": {"row": )" + std::to_string(n / s.cols) + R"(, "col": )" + std::to_string(n % s.cols) + "}}";
    }
    // The size flags are not set here, so their defaults hold and the slots keep scale 1. The
    // first centre is then -2.25 + 0.25 + 0.5 = -1.5 with a pitch of 1.5, which is what At relies
    // on.
    const std::string json = R"({"assets": [
        {"type": "Sprite", "id": "unit", "fields": {"size": [100, 100]}},
        {"type": "Sprite", "id": "bgSprite", "fields": {"size": [450, 450]}}],
      "templates": [{"id": "sample", "name": "Slot", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": {"ref": "unit"}}}, {"type": "BoxCollider2D"}]}],
      "objects": [
        {"name": "Board", "components": [
          {"type": "KvEmptySlotPuzzle", "enabled": false},
          {"type": "KvEmptySlotPuzzleGridGenerator", "fields": {
            "gridSize": {"x": )" + std::to_string(s.rows) + R"(, "y": )" + std::to_string(s.cols) + R"(},
            "slotSpacing": [0.5, 0.5], "padding": {"top": 0.25, "bottom": 0.25, "left": 0.25, "right": 0.25},
            "moveTime": 0.1, "slotSample": {"ref": "sample"}, "backgroundSprite": {"ref": "bg"},
            "IndexOfInactiveSlots": [)" + inactive + R"(], "IndexOfCorrectBlocks": [)" + blocks + R"(]}}]},
        {"id": "bg", "name": "Background", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "bgSprite"}}}]})" +
                             blockObjects + "]}";
    if (!Author(json)) return nullptr;
    puzzle = scene().Find("Board")->GetComponent<KvEmptySlotPuzzle>();
    Step();
    return puzzle;
  }
  // Placed blocks hang below the background and go with it. `puzzle` must not be used again until
  // the next Generate.
  void Clear() {
    // A copy of the list, so that destroying roots does not disturb the loop over them.
    const std::vector<engine::SceneObject*> roots = scene().roots();
    for (engine::SceneObject* root : roots)
      if (root->name() == "Board" || root->name() == "Background") scene().DestroyImmediate(root);
  }

  // The board, one letter per slot: '#' a hole in the board, '.' an empty slot, 'a' + n block Pn.
  std::string Arrangement() const {
    std::string out;
    for (const KvEmptySlotPuzzle::PuzzleSlot& slot : puzzle->puzzleSlot) {
      const engine::SceneObject* block = slot.inactive ? nullptr : BoardHelpers::FirstChild(slot.slotPosition.get());
      // The number after the P picks the letter: P7 gives 'a' + 7 = 'h'.
      out += slot.inactive ? '#' : block ? char('a' + std::stoi(block->name().substr(1))) : '.';
    }
    return out;
  }
  // Uses the same letters as Arrangement, so the two compare directly. A 3 x 3 board with slot 8
  // empty is "abcdefgh."; 2 x 3 with hole 1 and slot 2 empty is "a#.def".
  static std::string Solved(const Shape& s) {
    std::string out;
    for (int n = 0; n < s.rows * s.cols; ++n) out += s.holes.count(n) ? '#' : s.empty.count(n) ? '.' : char('a' + n);
    return out;
  }
  // Every arrangement the slides reach from `start`, each with the one it was reached from.
  static std::unordered_map<std::string, std::string> Reach(const std::string& start, int rows, int cols) {
    // The map is both the set of visited boards and the way back; the start has no predecessor, so
    // its entry is an empty string.
    std::unordered_map<std::string, std::string> from{{start, ""}};
    std::deque<std::string> open{start};
    while (!open.empty()) {
      const std::string at = open.front();
      open.pop_front();
      for (int n = 0; n < rows * cols; ++n) {
        // Each move is seen from the empty slot, which pulls in a neighbour. That covers boards
        // with several empty slots too.
        if (at[size_t(n)] != '.') continue;
        const int r = n / cols, c = n % cols;
        for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
          const int rr = r + dr, cc = c + dc;
          // Row and column are tested apart, so slots 2 and 3 of a board three wide are not taken
          // for neighbours.
          if (rr < 0 || rr >= rows || cc < 0 || cc >= cols) continue;
          const size_t m = size_t(rr * cols + cc);
          if (at[m] == '.' || at[m] == '#') continue;
          std::string next = at;
          std::swap(next[size_t(n)], next[m]);
          // Only the first way to a board is stored. The queue is first in, first out, so that way
          // is a shortest one.
          if (from.emplace(next, at).second) open.push_back(next);
        }
      }
    }
    return from;
  }
  static engine::Vector3 At(int n, int cols) { return {1.5f * float(n % cols) - 1.5f, 1.5f - 1.5f * float(n / cols), 0}; }

  KvEmptySlotPuzzle* puzzle = nullptr;
};

// The moves are reversible, so the arrangements that can be solved are those reached from the
// solved one; every scatter must be one of them.
TEST_F(SlideBoardGeneratorTest, EveryScatterCanBeSolved) {
  // Besides whole rectangles there are boards with holes and with two empty slots, where the
  // parity rule for one empty slot on a full rectangle does not apply.
  const Shape shapes[] = {
      {"2 x 2", 2, 2, {}, {3}},
      {"2 x 3", 2, 3, {}, {5}},
      {"3 x 3", 3, 3, {}, {8}},
      {"2 x 3 with two empty slots", 2, 3, {}, {1, 5}},
      {"2 x 3 with a hole in the top row: a path", 2, 3, {1}, {2}},
      {"2 x 3 without a corner: a ring with a tail", 2, 3, {0}, {3}},
      {"3 x 3 with a hole in the middle: a ring", 3, 3, {4}, {8}},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.what);
    // Searched once per shape, since it depends on the solved board and not on the seed.
    const std::unordered_map<std::string, std::string> solvable = Reach(Solved(s), s.rows, s.cols);
    int unsolvable = 0;
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      Seed(seed);
      ASSERT_NE(Generate(s), nullptr);
      const std::string board = Arrangement();
      // Counted instead of asserted, so a failure tells how many of the 200 seeds went wrong.
      if (!solvable.count(board)) ++unsolvable;
      seen.insert(board);
      Clear();
    }
    EXPECT_EQ(unsolvable, 0);
    // A 2 x 2 board with three blocks reaches 12 arrangements, so at least 6 must turn up. The
    // whole 3 x 3 board reaches 181440, where the cap of 100 applies.
    EXPECT_GE(seen.size(), std::min(solvable.size() / 2, size_t(100)));  // still scattered at random
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
}

TEST_F(SlideBoardGeneratorTest, APlayerSlidingTheBlocksSolvesAScatteredBoard) {
  const Shape s{"3 x 3", 3, 3, {}, {8}};
  // The shortest way back, found from the solved board, played move by move with touches.
  const std::unordered_map<std::string, std::string> from = Reach(Solved(s), s.rows, s.cols);
  for (uint64_t seed : {3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    Seed(seed);
    ASSERT_NE(Generate(s), nullptr);
    AddMarker(&puzzle->gameObject(), "Slide");
    Note(puzzle->completed, "completed");
    // Drops what set-up has recorded, so the check at the end sees the events of play alone.
    TakeJournal();
    // Guards the loop below: from.at throws for a board the search did not reach.
    ASSERT_TRUE(from.count(Arrangement())) << Arrangement();
    // Every stored step leads one slide closer to the start of the search, which is the solved
    // board, so the loop ends.
    for (std::string at = Arrangement(); at != Solved(s); at = from.at(at)) {
      const std::string next = from.at(at);
      int block = -1, gap = -1;
      for (int n = 0; n < 9; ++n) {
        // One slide changes exactly two characters. From "abcdefg.h" to "abcdefgh." slot 7 is the
        // gap and slot 8 the block.
        if (at[size_t(n)] != next[size_t(n)]) (at[size_t(n)] == '.' ? gap : block) = n;
      }
      // The press selects, the drag over the gap starts the glide, and the release comes after the
      // selection is already gone.
      PressAt(At(block, 3));
      DragTo(At(gap, 3));
      ReleaseTouch();
      // Longer than the 0.1 glide, so the puzzle takes presses again before the next move.
      RunFor(0.25);
      ASSERT_EQ(Arrangement(), next);
    }
    EXPECT_TRUE(puzzle->won);
    // ElementsAre demands both entries in this order and nothing else, so completion fired once.
    EXPECT_THAT(TakeJournal(), ::testing::ElementsAre("completed", "complete Slide"));
    Clear();
  }
}

}  // namespace
}  // namespace minigame_testing
