#include "puzzles/rotation/kv_tap_position.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::kFrame;

// Item k is "Slider<k>", a 1 x 1 box at (2k, 0) (the tap target), with its knob "Knob<k>" as a
// child at its origin. Entry k of `tapObjects` has the fields of entries[k] over a track of
// three notches of 1 (startPos 0, endPos 3), starting at notch 0, a move taking a quarter second.
std::string TapPositionBoard(const std::vector<Json>& entries) {
  Json objects = Json::array();
  Json items = Json::array();
  for (size_t k = 0; k < entries.size(); ++k) {
    const std::string n = std::to_string(k);
    objects.push_back({{"id", "slider" + n},
                       {"name", "Slider" + n},
                       {"position", {2.0f * float(k), 0, 0}},
                       {"components", {{{"type", "BoxCollider2D"}}}},
                       {"children", {{{"id", "knob" + n}, {"name", "Knob" + n}}}}});
    Json item{{"coll", GridBoard::Ref("slider" + n)},
              {"obj", GridBoard::Ref("knob" + n)},
              {"startPos", {0, 0, 0}},
              {"endPos", {0, 3, 0}},
              {"segments", 3},
              {"finalSegment", 0},
              {"animationDuration", 0.25},
              {"currSegment", 0}};
    for (auto& [key, value] : entries[k].items()) item[key] = value;
    items.push_back(item);
  }
  objects.push_back(
      {{"name", "Board"}, {"components", {{{"type", "KvTapPosition"}, {"fields", {{"tapObjects", items}}}}}}});
  return Json{{"objects", objects}}.dump();
}

// One item a notch below its target.
MINIGAME_CONTRACT(KvTapPosition, {.board = TapPositionBoard({{{"finalSegment", 1}}}),
                                  .solve = [](MinigameHarness& h, KvTapPosition&) { h.TapAt({0, 0, 0}); }});

class TapPositionTest : public MinigameHarness {
 public:
  KvTapPosition* Board(const std::vector<Json>& entries) {
    board = AuthorComponent<KvTapPosition>(TapPositionBoard(entries));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Sliders");
    AddStrayPuzzle();
    Note(board->onTap, "onTap");
    Step();
    return board;
  }
  static engine::Vector3 At(int k) { return {2.0f * float(k), 0, 0}; }
  engine::Vector3 Knob(int k) { return scene().Find("Knob" + std::to_string(k))->transform().localPosition(); }
  int Notch(int k) const { return board->tapObjects[size_t(k)].currSegment; }
  bool Logged(const std::string& line) const { return log.Count(line) > 0; }

  KvTapPosition* board = nullptr;
};

TEST_F(TapPositionTest, AnItemClimbsToTheTopThenSlidesBackToItsStart) {
  // The target is out of reach: the board never closes.
  ASSERT_NE(Board({{{"finalSegment", 7}, {"startPos", {0.5f, 0, 0}}}}), nullptr);
  TapEmpty();
  EXPECT_THAT(journal, IsEmpty());
  std::vector<int> notches;
  std::vector<float> heights;
  for (int tap = 0; tap < 5; ++tap) {
    TapAt(At(0));
    RunFor(0.5);
    notches.push_back(Notch(0));
    heights.push_back(Knob(0).y);
  }
  EXPECT_THAT(notches, ElementsAre(1, 2, 3, 0, 1));
  EXPECT_THAT(heights, ElementsAre(1, 2, 3, 0, 1));
  EXPECT_EQ(Knob(0).x, 0.5f);  // the return goes to startPos in every coordinate
  EXPECT_THAT(journal, ElementsAre("onTap", "onTap", "onTap", "onTap", "onTap"));
  EXPECT_TRUE(Logged("Knob0 1"));
  EXPECT_TRUE(Logged("Knob0 3"));
  EXPECT_FALSE(Logged("Knob0 0"));  // the return is not logged
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 6);
}

TEST_F(TapPositionTest, TheLastItemReturningToItsTargetClosesTheBoard) {
  // Item 1 is already at its target; item 0 reaches notch 0 by returning from the top.
  ASSERT_NE(Board({{{"currSegment", 3}, {"startPos", {0, -3, 0}}}, {{"finalSegment", 1}, {"currSegment", 1}}}),
            nullptr);
  TapEmpty();
  TapAt(At(0));                   // two frames: two steps of the return's sixteen
  RunFor(0.25 - 3 * kFrame);
  EXPECT_FALSE(board->finished);  // the return is still on its way
  EXPECT_THAT(journal, ElementsAre("onTap"));
  RunFor(kFrame);
  EXPECT_EQ(Knob(0).y, -3);
  EXPECT_TRUE(board->finished);
  EXPECT_TRUE(Logged(KvTapPosition::kCompletedLog));
  EXPECT_THAT(TakeJournal(), ElementsAre("onTap", "complete Sliders"));
  TapAt(At(1));  // closed
  RunFor(0.5);
  EXPECT_EQ(Notch(1), 1);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(TapPositionTest, ATapDuringAMoveStepsOnceAndEndsOnTheNextNotch) {
  ASSERT_NE(Board({{{"finalSegment", 2}, {"animationDuration", 0.5}}}), nullptr);
  TapEmpty();
  PressAt(At(0));
  ReleaseTouch();
  RunFor(0.25 - 2 * kFrame);
  EXPECT_NEAR(Knob(0).y, 0.5f, 1e-4f);
  PressAt(At(0));
  ReleaseTouch();
  EXPECT_EQ(Notch(0), 2);
  RunFor(1);
  EXPECT_EQ(Knob(0).y, 2);
  EXPECT_FALSE(Logged("Knob0 1"));  // the first move never arrived
  EXPECT_TRUE(Logged("Knob0 2"));
  EXPECT_THAT(journal, ElementsAre("onTap", "onTap", "complete Sliders"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(TapPositionTest, AMoveOfNoDurationLandsAtOnce) {
  ASSERT_NE(Board({{{"finalSegment", 0}, {"currSegment", 3}, {"animationDuration", 0}, {"startPos", {0, -3, 0}}}}),
            nullptr);
  TapEmpty();
  PressAt(At(0));
  EXPECT_EQ(Knob(0).y, -3);
  EXPECT_THAT(journal, ElementsAre("complete Sliders", "onTap"));  // the move ends inside the tap
  ReleaseTouch();
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(TapPositionTest, TheFinishHookWritesItsOwnLine) {
  ASSERT_NE(Board({{{"finalSegment", 2}}}), nullptr);
  TapEmpty();
  const engine::MethodInfo* finish = board->GetType().FindMethod("FinishMinigame", 1);
  ASSERT_NE(finish, nullptr);
  const engine::Value yes(true);
  finish->call(board, std::span<const engine::Value>(&yes, 1));
  EXPECT_TRUE(Logged(KvTapPosition::kNoFinishEvents));
  EXPECT_THAT(journal, ElementsAre("complete Sliders"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 1);
}

}  // namespace
}  // namespace minigame_testing
