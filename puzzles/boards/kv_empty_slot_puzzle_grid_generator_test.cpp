#include "puzzles/boards/kv_empty_slot_puzzle_grid_generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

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
    if (!Author(json)) return nullptr;
    generator = scene().Find("Board")->GetComponent<KvEmptySlotPuzzleGridGenerator>();
    puzzle = scene().Find("Board")->GetComponent<KvEmptySlotPuzzle>();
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
  EXPECT_FLOAT_EQ(generator->slotSpacing.x, 0.5f + 5.0f / 3);
  EXPECT_FLOAT_EQ(generator->slotSpacing.y, 0.5f + 1.75f);
  ASSERT_TRUE(puzzle->enabled());
  EXPECT_EQ(puzzle->gridHeight, 2);
  EXPECT_EQ(puzzle->gridWidth, 3);
  EXPECT_EQ(puzzle->SlotParent.get(), scene().Find("Background"));
  ASSERT_EQ(puzzle->puzzleSlot.size(), 6u);
  EXPECT_TRUE(puzzle->puzzleSlot[1].inactive);
  EXPECT_EQ(puzzle->puzzleSlot[1].slotPosition.get(), nullptr);
  EXPECT_EQ(scene().Find("Background")->transform().childCount(), 5);
  // The top-left corner inward, then one pitch per column and row; slot 1 is a hole.
  const float x0 = -3.5f + 0.5f + 0.5f * 5.0f / 3, y0 = 2.5f - 0.5f - 0.5f * 1.75f;
  const float px = 0.5f + 5.0f / 3, py = 0.5f + 1.75f;
  ExpectNear(puzzle->puzzleSlot[0].slotPosition->transform().position(), {x0, y0, 0});
  ExpectNear(puzzle->puzzleSlot[2].slotPosition->transform().position(), {x0 + 2 * px, y0, 0});
  ExpectNear(puzzle->puzzleSlot[4].slotPosition->transform().position(), {x0 + px, y0 - py, 0});
  ExpectNear(puzzle->puzzleSlot[4].slotPosition->transform().localScale(), {5.0f / 3, 1.75f, 1});
  EXPECT_EQ(puzzle->puzzleSlot[5].correctObject, "A");
  EXPECT_EQ(puzzle->puzzleSlot[0].correctObject, "");
  EXPECT_TRUE(puzzle->puzzleSlotGrid[0][1].inactive);
}

TEST_F(EmptySlotGridGeneratorTest, BlocksLandOnDistinctFreeSlotsScaledLikeTheSlots) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    Seed(seed);
    ASSERT_NE(Generator("", R"({"gameObjectName": {"ref": "a"}, "slotNum": {"row": 0, "col": 0}},
                             {"gameObjectName": {"ref": "b"}, "slotNum": {"row": 0, "col": 1}})"),
              nullptr);
    std::set<engine::SceneObject*> parents;
    for (const char* name : {"A", "B"}) {
      engine::SceneObject* block = scene().Find(name);
      engine::SceneObject* slot = &block->transform().parent()->gameObject();
      EXPECT_EQ(slot->transform().parent(), &scene().Find("Background")->transform()) << seed;
      ExpectNear(block->transform().localPosition(), {0, 0, 0});
      ExpectNear(block->transform().lossyScale(), {5.0f / 3, 1.75f, 1});
      parents.insert(slot);
    }
    EXPECT_EQ(parents.size(), 2u) << seed;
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
  EXPECT_EQ(BoardHelpers::FirstChild(puzzle->puzzleSlot[0].slotPosition.get()), scene().Find("A"));
  EXPECT_EQ(scene().Find("B")->transform().parent(), nullptr);
  ExpectNear(scene().Find("B")->transform().position(), {7, 1, 0});
  EXPECT_EQ(log.CountContaining("no free slot for block B"), 1);
  EXPECT_TRUE(puzzle->enabled());
}

}  // namespace
}  // namespace minigame_testing
