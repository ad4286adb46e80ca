#include "puzzles/boards/kv_gem_swap.h"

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

// A centre slot "C" at the origin, six ring slots "R0".."R5" at 1.5 from it (R k at k x 60
// degrees, counter-clockwise from +x) and a far slot "F" at (5, 0); each holds the gem that
// belongs there ("gC", "g0".."g5", "gF"). `pairs` lists C, R0..R5, F in this order.
engine::Vector3 GemRingAt(int k) {
  const float a = float(k) * 60.0f * engine::kDeg2Rad;
  return {1.5f * std::cos(a), 1.5f * std::sin(a), 0};
}

std::string GemBoard(int scrambleTurns) {
  std::string slots, entries;
  auto add = [&](const std::string& key, engine::Vector3 at) {
    slots += std::string(slots.empty() ? "" : ",") + R"({"id": ")" + key + R"(", "name": ")" + key +
             R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
             R"(, 0], "components": [{"type": "CircleCollider2D", "fields": {"radius": 0.5}}],
                "children": [{"id": "g)" + key + R"(", "name": "g)" + key.substr(key == "C" || key == "F" ? 0 : 1) +
             "\"}]}";
    entries += std::string(entries.empty() ? "" : ",") + R"({"slot": {"ref": ")" + key + R"("}, "gem": {"ref": "g)" +
               key + "\"}}";
  };
  add("C", {0, 0, 0});
  for (int k = 0; k < 6; ++k) add("R" + std::to_string(k), GemRingAt(k));
  add("F", {5, 0, 0});
  return R"({"objects": [{"name": "Gems", "children": [)" + slots + R"(]},
    {"name": "Board", "components": [{"type": "KvGemSwap", "fields": {
       "randomRotateTimes": )" + std::to_string(scrambleTurns) + R"(, "pairs": [)" + entries + R"(],
       "allowedToRotate": [{"ref": "C"}]}}]}]})";
}

// Scrambled by one turn of the centre: five more turns solve it; a turn takes no input lock.
MINIGAME_CONTRACT(KvGemSwap, {.board = GemBoard(1), .solve = [](MinigameHarness& h, KvGemSwap&) {
                                for (int k = 0; k < 5; ++k) {
                                  h.TapAt({0, 0, 0});
                                  h.RunFor(0.6);
                                }
                              }});

class GemSwapTest : public MinigameHarness {
 public:
  KvGemSwap* Board(int scrambleTurns) {
    const std::string json = GemBoard(scrambleTurns);
    if (!Author(json)) return nullptr;
    board = scene().Find("Board")->GetComponent<KvGemSwap>();
    AddMarker(&board->gameObject(), "Gems");
    Note(board->onClick, "onClick");
    Note(board->onSwap, "onSwap");
    Note(board->completedEvents, "completed");
    Note(board->onResetEvents, "onReset");
    return board;
  }

  static engine::Vector3 RingAt(int k) { return GemRingAt(k); }
  // The gem names on C, R0..R5, F.
  std::vector<std::string> Held() const {
    std::vector<std::string> names;
    for (const auto& p : board->pairs) {
      const engine::SceneObject* g = BoardHelpers::FirstChild(p.slot.get());
      names.push_back(g ? g->name() : "-");
    }
    return names;
  }
  void Turn(engine::Vector3 at = {}) {
    TapAt(at);
    RunFor(0.6);
  }

  KvGemSwap* board = nullptr;
};

TEST_F(GemSwapTest, TheRingIsTheFirstSixSlotsInReachInArrayOrder) {
  ASSERT_NE(Board(0), nullptr);
  Turn();
  ASSERT_EQ(board->pairsToRotate.size(), 6u);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(board->pairsToRotate[size_t(k)].slot->name(), "R" + std::to_string(k));
  // Every gem moves one place counter-clockwise; the centre and the far slot keep theirs.
  EXPECT_THAT(Held(), ElementsAre("gC", "g5", "g0", "g1", "g2", "g3", "g4", "gF"));
  for (const auto& p : board->pairs) ExpectNear(BoardHelpers::FirstChild(p.slot.get())->transform().localPosition(), {});
}

TEST_F(GemSwapTest, AGemGlidesAlongTheSphericalPathToItsNewSlotInHalfASecond) {
  ASSERT_NE(Board(0), nullptr);
  engine::SceneObject* g0 = scene().Find("g0");
  TapAt({});
  EXPECT_EQ(&g0->transform().parent()->gameObject(), scene().Find("R1"));
  EXPECT_FALSE(board->canSwap);
  RunFor(0.25);
  // Half-way: the local offset has turned and shrunk, never through the board's centre.
  const engine::Vector3 local = g0->transform().localPosition();
  EXPECT_GT(local.magnitude(), 0.1f);
  EXPECT_LT(local.magnitude(), 1.5f);
  RunFor(0.35);
  EXPECT_TRUE(board->canSwap);
  ExpectNear(g0->transform().position(), RingAt(1));
}

TEST_F(GemSwapTest, SixTurnsOfOneCentreAreTheIdentityAndTheSolveIsReportedOnce) {
  ASSERT_NE(Board(1), nullptr);  // one scramble turn of C
  EXPECT_THAT(Held(), ElementsAre("gC", "g5", "g0", "g1", "g2", "g3", "g4", "gF"));
  for (const auto& p : board->pairs)
    if (p.slot->name()[0] == 'R')
      ExpectNear(BoardHelpers::FirstChild(p.slot.get())->transform().localPosition(), {0, 0, -0.1f});
  const std::vector<std::string> scrambled = Held();
  TakeJournal();
  for (int k = 0; k < 5; ++k) Turn();
  EXPECT_THAT(Held(), ElementsAre("gC", "g0", "g1", "g2", "g3", "g4", "g5", "gF"));
  std::vector<std::string> j = TakeJournal();
  EXPECT_EQ(std::vector<std::string>(j.end() - 2, j.end()), (std::vector<std::string>{"completed", "complete Gems"}));
  Turn();
  EXPECT_EQ(Held(), scrambled);
  for (int k = 0; k < 5; ++k) Turn();  // solved again: play goes on, nothing is reported
  EXPECT_THAT(Held(), ElementsAre("gC", "g0", "g1", "g2", "g3", "g4", "g5", "gF"));
  EXPECT_EQ(Count("completed"), 0);
  EXPECT_EQ(Count("complete Gems"), 0);
  EXPECT_TRUE(board->canSwap);
}

TEST_F(GemSwapTest, ATapDuringATurnFiresBothListsAndTurnsNothing) {
  ASSERT_NE(Board(0), nullptr);
  TapAt({});
  RunFor(0.1);
  TapAt({});
  RunFor(0.6);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onSwap", "onClick", "onSwap"));
  EXPECT_THAT(Held(), ElementsAre("gC", "g5", "g0", "g1", "g2", "g3", "g4", "gF"));
}

TEST_F(GemSwapTest, ResetPutsTheScrambledStartBack) {
  ASSERT_NE(Board(1), nullptr);
  const std::vector<std::string> scrambled = Held();
  Turn();
  Turn();
  board->ResetGems();
  EXPECT_EQ(Held(), scrambled);
  for (const auto& p : board->pairs)
    if (p.slot->name()[0] == 'R')
      ExpectNear(BoardHelpers::FirstChild(p.slot.get())->transform().localPosition(), {0, 0, -0.1f});
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onSwap", "onClick", "onSwap", "onReset"));
}

TEST_F(GemSwapTest, ACentreWithFewerThanSixSlotsInReachTurnsNothing) {
  ASSERT_NE(Board(0), nullptr);
  log.Clear();
  Turn(RingAt(0));  // R0 reaches C, R1 and R5 only
  EXPECT_THAT(Held(), ElementsAre("gC", "g0", "g1", "g2", "g3", "g4", "g5", "gF"));
  EXPECT_EQ(log.CountContaining("only 3 slots around R0"), 1);
  EXPECT_TRUE(board->canSwap);
  Turn({5, 0, 0});  // nothing in reach of F
  EXPECT_EQ(log.CountContaining("only 0 slots around F"), 1);
  TapAt({-6, 3, 0});  // nothing
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onSwap", "onClick", "onSwap"));
}

TEST_F(GemSwapTest, ARandomScrambleTurnsOnlyAllowedCentres) {
  ASSERT_NE(Board(4), nullptr);
  // Four turns of C: the ring stands four places on.
  EXPECT_THAT(Held(), ElementsAre("gC", "g2", "g3", "g4", "g5", "g0", "g1", "gF"));
  EXPECT_THAT(journal, IsEmpty());
}

}  // namespace
}  // namespace minigame_testing
