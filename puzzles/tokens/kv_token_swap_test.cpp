#include "puzzles/tokens/kv_token_swap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;

// Three slots in a row: A (-2, 0) starts with token T1, B (0, 0) with T2 (both named "Token"),
// C (2, 0) is empty (its collider off). Links, each a path of 0.5 s between the slot centres
// through a point 1 above the middle: A [B], B [A, C], C [B]. Solved with B holding T1 and C
// holding T2 (`final` swaps them for a board that looks solved but is not): tap B, then A.
std::string TokenSwapBoard(const Json& extra = Json::object(), bool swappedFinal = false) {
  Json objects = Json::array();
  for (auto [name, x] : {std::pair{"A", -2.0f}, {"B", 0.0f}, {"C", 2.0f}}) {
    Json collider{{"type", "BoxCollider2D"}};
    if (std::string(name) == "C") collider["enabled"] = false;
    objects.push_back({{"id", name}, {"name", name}, {"position", {x, 0, 0}}, {"components", Json::array({collider})},
                       {"children", Json::array({{{"name", std::string("Point ") + name},
                                                  {"components", Json::array({{{"type", "BezierCurveTransformPathPoint"},
                                                                               {"id", std::string("p") + name}}})}}})}});
  }
  objects.push_back({{"id", "t1"}, {"name", "Token"}, {"position", {-6, 3, 0}}});
  objects.push_back({{"id", "t2"}, {"name", "Token"}, {"position", {-6, 2, 0}}});
  auto ref = GridBoard::Ref;
  auto path = [&](std::string from, std::string to) {
    const std::string id = "path" + from + to;
    objects.push_back({{"name", "Path " + from + to},
                       {"components", Json::array({{{"type", "BezierCurveTransformAnimation"},
                                                    {"id", id},
                                                    {"fields", {{"m_PathMode", "Bezier"},
                                                                {"m_Segments", Json::array({{{"m_Duration", 0.5},
                                                                                             {"m_StartPoint", ref("p" + from)},
                                                                                             {"m_EndPoint", ref("p" + to)}}})}}}}})}});
    return Json{{"neighbour", ref(to)}, {"pathToNeighbour", ref(id)}};
  };
  Json slots = Json::array({{{"slot", ref("A")}, {"startingToken", ref("t1")}, {"neighbours", {path("A", "B")}}},
                            {{"slot", ref("B")}, {"startingToken", ref("t2")}, {"finalToken", ref(swappedFinal ? "t2" : "t1")},
                             {"neighbours", {path("B", "A"), path("B", "C")}}},
                            {{"slot", ref("C")}, {"finalToken", ref(swappedFinal ? "t1" : "t2")}, {"neighbours", {path("C", "B")}}}});
  Json fields{{"canPlay", true}, {"inputBlockDuration", -1}, {"tokens", slots}};
  for (auto& [key, value] : extra.items()) fields[key] = value;
  objects.push_back({{"name", "Board"}, {"components", Json::array({{{"type", "KvTokenSwap"}, {"fields", fields}}})}});
  return Json{{"objects", objects}}.dump();
}

MINIGAME_CONTRACT(KvTokenSwap, {.board = TokenSwapBoard(),
                                .solve = [](MinigameHarness& h, KvTokenSwap&) {
                                  h.TapAt({0, 0, 0});
                                  h.RunFor(1);
                                  h.TapAt({-2, 0, 0});
                                },
                                .lock = [](MinigameHarness& h, KvTokenSwap& b) {
                                  // T2 flies between B and C: tap whichever holds it.
                                  h.TapAt(b.tokens[1].isEmpty ? engine::Vector3(2, 0, 0) : engine::Vector3(0, 0, 0));
                                }});

class TokenSwapTest : public MinigameHarness {
 public:
  KvTokenSwap* Board(const Json& extra = Json::object(), bool swappedFinal = false) {
    board = AuthorComponent<KvTokenSwap>(TokenSwapBoard(extra, swappedFinal));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Flight");
    AddStrayPuzzle();
    Note(board->finishEvent, "finishEvent");
    Step();
    t1 = board->tokens[0].startingToken.get();
    t2 = board->tokens[1].startingToken.get();
    return board;
  }
  bool ColliderOn(const char* slot) { return scene().Find(slot)->GetComponent<engine::Collider2D>()->enabled(); }

  KvTokenSwap* board = nullptr;
  engine::SceneObject* t1 = nullptr;
  engine::SceneObject* t2 = nullptr;
};

TEST_F(TokenSwapTest, ATapFliesTheTokenAlongItsPathToTheFirstEmptyNeighbourAndTheWinWaitsForTheEnd) {
  ASSERT_NE(Board(), nullptr);
  EXPECT_EQ(t1->transform().position(), engine::Vector3(-2, 0, 0));  // placed on their slots at start
  TapEmpty();
  TapAt({0, 0, 0});  // B's neighbours: A is taken, C is free
  EXPECT_EQ(board->tokens[2].currentlyHolds.get(), t2);
  EXPECT_TRUE(board->tokens[1].isEmpty);
  EXPECT_EQ(&t2->transform().parent()->gameObject(), scene().Find("C"));
  EXPECT_TRUE(InputLocked());  // -1: until the path ends
  EXPECT_EQ(stray->releases, 2);  // finger still down when the lock came: lifted
  EXPECT_FALSE(ColliderOn("C"));
  RunFor(0.0625);  // the slot colliders change over after 0.06 s
  EXPECT_TRUE(ColliderOn("C"));
  EXPECT_FALSE(ColliderOn("B"));
  RunFor(0.1875);
  ExpectNear(t2->transform().position(), {1, 0, 0}, 0.25f);  // half way, eased by the curve
  EXPECT_TRUE(InputLocked());
  RunFor(0.3);
  EXPECT_EQ(t2->transform().position(), engine::Vector3(2, 0, 0));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_THAT(journal, IsEmpty());

  TapAt({-2, 0, 0});
  EXPECT_EQ(board->tokens[1].currentlyHolds.get(), t1);  // solved at the tap, tested at the end
  RunFor(0.25);
  EXPECT_THAT(journal, IsEmpty());
  RunFor(0.3);
  EXPECT_THAT(journal, ElementsAre("finishEvent", "complete Flight"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(TokenSwapTest, TokensThatLookAlikeAreNotInterchangeable) {
  ASSERT_NE(Board({}, true), nullptr);
  TapAt({0, 0, 0});
  RunFor(0.6);
  TapAt({-2, 0, 0});
  RunFor(0.6);
  EXPECT_EQ(t1->name(), t2->name());
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TokenSwapTest, ABlockDurationGivesInputBackBeforeTheFlightEnds) {
  // The code default 0: input is back in the next frame; a second flight may start mid-flight.
  ASSERT_NE(Board({{"inputBlockDuration", 0}}), nullptr);
  TapAt({0, 0, 0});
  EXPECT_TRUE(InputUnlocked());
  RunFor(0.125);
  TapAt({-2, 0, 0});  // T1 to B while T2 still flies to C
  EXPECT_EQ(board->tokens[1].currentlyHolds.get(), t1);
  RunFor(0.6);
  EXPECT_EQ(t1->transform().position(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(t2->transform().position(), engine::Vector3(2, 0, 0));
  EXPECT_EQ(Count("complete Flight"), 1);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TokenSwapTest, AZoneClosedMidFlightLeavesTheSlotsTappable) {
  ASSERT_NE(Board(), nullptr);
  TapAt({0, 0, 0});
  board->gameObject().SetActive(false);  // before the colliders change over
  EXPECT_TRUE(InputUnlocked());
  board->gameObject().SetActive(true);
  RunFor(1);
  EXPECT_TRUE(ColliderOn("C"));
  EXPECT_FALSE(ColliderOn("B"));
  TapAt({2, 0, 0});  // T2 flies back
  EXPECT_EQ(board->tokens[1].currentlyHolds.get(), t2);
  RunFor(1);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TokenSwapTest, NothingFliesWithoutCanPlayOrAFreeNeighbour) {
  ASSERT_NE(Board({{"canPlay", false}}), nullptr);
  TapAt({0, 0, 0});
  EXPECT_FALSE(board->tokens[1].isEmpty);
  const engine::MethodInfo* canPlay = board->GetType().FindMethod("CanPlay", 1);
  ASSERT_NE(canPlay, nullptr);
  const engine::Value on(true);
  canPlay->call(board, std::span<const engine::Value>(&on, 1));  // as wiring calls it
  TapAt({-2, 0, 0});  // A's only neighbour B is taken
  EXPECT_FALSE(board->tokens[0].isEmpty);
  EXPECT_TRUE(InputUnlocked());
  TapAt({0, 0, 0});
  EXPECT_TRUE(board->tokens[1].isEmpty);
}

}  // namespace
}  // namespace minigame_testing
