#include "puzzles/tokens/kv_tokens_order_minigame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/tokens/kv_token_behaviour.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A ring of slots S0.. on a circle of radius 2 (slot k at 360 k / n degrees), each carrying its
// track point; the track's segment k runs from slot k's point to the next one's. `layout` and
// `solved` give the token of each slot by its digit ('-' a gap): tokens T<d>, each with a 0.8 box
// collider, placed on their slots. With `authoredInput` the first token carries its input
// component in the document.
std::string TokensOrderBoard(const std::string& layout, const std::string& solved, bool authoredInput = false) {
  const int n = int(layout.size());
  Json objects = Json::array();
  auto at = [n](int k) {
    const double a = 2 * std::numbers::pi * k / n;
    return std::vector<float>{float(std::round(2 * std::cos(a) * 64) / 64), float(std::round(2 * std::sin(a) * 64) / 64), 0};
  };
  for (int k = 0; k < n; ++k)
    objects.push_back({{"id", "S" + std::to_string(k)}, {"name", "S" + std::to_string(k)}, {"position", at(k)},
                       {"components", Json::array({{{"type", "BezierCurveTransformPathPoint"}, {"id", "P" + std::to_string(k)}}})}});
  for (int k = 0; k < n; ++k) {
    if (layout[size_t(k)] == '-') continue;
    const std::string name = std::string("T") + layout[size_t(k)];
    Json components = Json::array({{{"type", "BoxCollider2D"}, {"fields", {{"size", {0.8, 0.8}}}}}});
    if (authoredInput && k == 0) components.push_back({{"type", "KvTokenBehaviour"}});
    objects.push_back({{"id", name}, {"name", name}, {"position", at(k)}, {"components", components}});
  }
  auto ref = GridBoard::Ref;
  auto ring = [&](const std::string& tokens) {
    Json entries = Json::array();
    for (int k = 0; k < n; ++k) {
      Json e{{"slot", ref("S" + std::to_string(k))}};
      if (tokens[size_t(k)] != '-') e["token"] = ref(std::string("T") + tokens[size_t(k)]);
      entries.push_back(e);
    }
    return entries;
  };
  Json segments = Json::array(), slots = Json::array(), tokes = Json::array();
  for (int k = 0; k < n; ++k) {
    segments.push_back({{"m_StartPoint", ref("P" + std::to_string(k))}, {"m_EndPoint", ref("P" + std::to_string((k + 1) % n))}});
    slots.push_back({{"slot", ref("S" + std::to_string(k))}, {"BezierPathPoint", ref("P" + std::to_string(k))}});
    if (layout[size_t(k)] != '-') tokes.push_back({{"token", ref(std::string("T") + layout[size_t(k)])}});
  }
  objects.push_back({{"name", "Ring"},
                     {"components", Json::array({{{"type", "BezierCurveTransformAnimation"}, {"fields", {{"m_Segments", segments}}}},
                                                 {{"type", "KvTokensOrderMinigame"},
                                                  {"fields", {{"start", ring(layout)}, {"final", ring(solved)},
                                                              {"slots", slots}, {"tokes", tokes}}}}})}});
  return Json{{"objects", objects}}.dump();
}

// The win fires events only: the host hears of it through the scene-wired hooks alone.
MINIGAME_CONTRACT(KvTokensOrderMinigame, {.board = TokensOrderBoard("01234-", "0123-4")});
MINIGAME_CONTRACT(KvTokenBehaviour, {.board = TokensOrderBoard("01234-", "0123-4", true)});

class TokensOrderTest : public MinigameHarness {
 public:
  KvTokensOrderMinigame* Board(const std::string& layout, const std::string& solved) {
    ring = AuthorComponent<KvTokensOrderMinigame>(TokensOrderBoard(layout, solved));
    if (!ring) return nullptr;
    AddMarker(&ring->gameObject(), "Ring");
    AddStrayPuzzle();
    ring->onFinish.emplace_back();
    Note(ring->onFinish.back(), "onFinish");
    for (KvTokensOrderMinigame::Tokens& t : ring->tokes) {
      t.onPathStart.emplace_back();
      Note(t.onPathStart.back(), "start " + t.token->name());
      t.onPathFinish.emplace_back();
      Note(t.onPathFinish.back(), "finish " + t.token->name());
    }
    Step();
    return ring;
  }
  engine::Vector3 Slot(int k) { return scene().Find("S" + std::to_string(k))->transform().position(); }
  engine::Vector3 Token(const char* name) { return scene().Find(name)->transform().position(); }
  std::string Live() const {
    std::string s;
    for (const KvTokenOrder& e : KvTokenBehaviour::current) s += e.token ? e.token->name().substr(1) : "-";
    return s;
  }

  KvTokensOrderMinigame* ring = nullptr;
};

TEST_F(TokensOrderTest, OnlyTheTokensBesideTheGapMoveAndAForwardStepWinsWithOneGlide) {
  ASSERT_NE(Board("01234-", "0123-4"), nullptr);
  TapEmpty();
  TapAt(Token("T2"));
  EXPECT_EQ(log.Count("Selected T2"), 1);
  EXPECT_EQ(log.Count("Target is null"), 1);
  EXPECT_EQ(Live(), "01234-");

  TapAt(Token("T4"));
  EXPECT_EQ(Live(), "0123-4");  // the live ring changes at the tap
  EXPECT_EQ(log.Count("Moving opposite 4"), 1);
  EXPECT_THAT(TakeJournal(), ElementsAre("start T4"));
  EXPECT_TRUE(RunUntil([&] { return Count("finish T4") == 1; }, 1));
  EXPECT_EQ(Token("T4"), Slot(5));
  EXPECT_EQ(log.Count("Moving opposite 3"), 0);  // one segment
  EXPECT_EQ(log.Count(KvTokensOrderMinigame::kFinishedLog), 1);
  EXPECT_THAT(journal, ElementsAre("finish T4", "onFinish"));
  EXPECT_EQ(Count("complete Ring"), 0);  // the host is not told
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(TokensOrderTest, AStepBackArrivesInOneVisibleGlideAndAPressMidGlideIsIgnored) {
  ASSERT_NE(Board("01234-", "012-34"), nullptr);
  TapAt(Token("T4"));
  TapAt(Token("T4"));  // still gliding: ignored
  EXPECT_EQ(log.Count("Selected T4"), 1);
  RunFor(0.5);
  TakeJournal();
  log.Clear();
  // Back from slot 5 to slot 4: the glide first goes to its own point, then to the target.
  TapAt(Token("T4"));
  EXPECT_EQ(Live(), "01234-");
  EXPECT_EQ(log.Count("Moving from 5 toward 3"), 1);
  EXPECT_EQ(log.Count("Moving opposite 4"), 1);
  RunFor(0.1);
  EXPECT_EQ(log.Count("Moving opposite 3"), 1);
  EXPECT_TRUE(RunUntil([&] { return Count("finish T4") == 1; }, 1));
  EXPECT_EQ(Token("T4"), Slot(4));
  EXPECT_EQ(log.Count("Not same on pos 3"), 1);
  EXPECT_EQ(Count("onFinish"), 0);
}

TEST_F(TokensOrderTest, OnAFourSegmentRingAStepBackTravelsThreeSegmentsForward) {
  ASSERT_NE(Board("01-3", "013-"), nullptr);
  TapAt(Token("T3"));  // slot 3 to slot 2
  EXPECT_EQ(Live(), "013-");
  std::vector<std::string> moves;
  EXPECT_TRUE(RunUntil([&] { return Count("finish T3") == 1; }, 3));
  for (const char* line : {"Moving 3", "Moving 0", "Moving 1", "Moving 2"}) moves.push_back(std::to_string(log.Count(line)));
  EXPECT_THAT(moves, ElementsAre("1", "1", "1", "0"));
  EXPECT_EQ(Token("T3"), Slot(2));
  EXPECT_EQ(Count("onFinish"), 1);  // the last entry is not compared
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TokensOrderTest, ASlotWithoutATrackPointMovesNothing) {
  ASSERT_NE(Board("01234-", "0123-4"), nullptr);
  ring->slots.pop_back();  // slot 5 has no point
  TapAt(Token("T4"));
  EXPECT_EQ(log.Count("Segment is null"), 1);
  EXPECT_EQ(Live(), "01234-");
  EXPECT_THAT(journal, IsEmpty());
}

}  // namespace
}  // namespace minigame_testing
