#include "puzzles/tokens/kv_swap_tokens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/tokens/slot_tokens.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;

// Four slots: A (-2, 0), B (0, 0), C (2, 0), D (0, 1.5). A and B start with a token named "Red"
// each (RedA, RedB); C and D are empty. Links: A [B], B [D, C, A], C [B], D [B]. Solved with a
// "Red" on B and C, A and D empty: tap B (RedB to D), A (RedA to B), B (RedA to C), D (RedB to B).
// The mirror board (a .. d at y -2.5) holds the mirror tokens of A and B; the reset button is at
// (3, 2). Speed 4 units per second.
std::string SwapTokensBoard(const Json& extra = Json::object()) {
  struct SlotAt {
    const char* name;
    float x, y;
    const char* token;
  };
  const SlotAt at[] = {{"A", -2, 0, "RedA"}, {"B", 0, 0, "RedB"}, {"C", 2, 0, ""}, {"D", 0, 1.5f, ""}};
  Json objects = Json::array();
  for (const SlotAt& s : at) {
    Json slot{{"id", s.name}, {"name", s.name}, {"position", {s.x, s.y, 0}},
              {"components", Json::array({{{"type", "BoxCollider2D"}}})}};
    Json mini{{"id", std::string("m") + s.name}, {"name", std::string("Mini ") + s.name},
              {"position", {s.x * 0.5f, -2.5f + s.y * 0.5f, 0}}};
    if (*s.token) {
      slot["children"] = Json::array({{{"id", s.token}, {"name", "Red"}}});
      mini["children"] = Json::array({{{"id", std::string("mini") + s.token}, {"name", "Red"}}});
    }
    objects.push_back(slot);
    objects.push_back(mini);
  }
  objects.push_back({{"id", "reset"}, {"name", "Reset"}, {"position", {3, 2, 0}},
                     {"components", Json::array({{{"type", "BoxCollider2D"}}})}});
  objects.push_back({{"id", "kind"}, {"name", "Red"}, {"active", false}, {"position", {-6, 0, 0}}});
  auto ref = GridBoard::Ref;
  auto link = [&](std::vector<std::string> to) {
    Json n = Json::array();
    for (const std::string& t : to) n.push_back({{"neighborSlot", ref(t)}, {"minidisplayNeighborSlot", ref("m" + t)}});
    return n;
  };
  Json slots = Json::array({{{"slot", ref("A")}, {"minidisplaySlot", ref("mA")}, {"neighbor", link({"B"})}},
                            {{"slot", ref("B")}, {"minidisplaySlot", ref("mB")}, {"correctToken", ref("kind")},
                             {"neighbor", link({"D", "C", "A"})}},
                            {{"slot", ref("C")}, {"minidisplaySlot", ref("mC")}, {"correctToken", ref("kind")},
                             {"neighbor", link({"B"})}},
                            {{"slot", ref("D")}, {"minidisplaySlot", ref("mD")}, {"neighbor", link({"B"})}}});
  Json fields{{"canPlay", true}, {"speed", 4}, {"slots", slots}, {"resetButton", ref("reset")}};
  for (auto& [key, value] : extra.items()) fields[key] = value;
  objects.push_back({{"name", "Board"}, {"components", Json::array({{{"type", "KvSwapTokens"}, {"fields", fields}}})}});
  return Json{{"objects", objects}}.dump();
}

void SolveSwapTokens(MinigameHarness& h) {
  for (engine::Vector3 p : {engine::Vector3(0, 0, 0), {-2, 0, 0}, {0, 0, 0}, {0, 1.5f, 0}}) {
    h.TapAt(p);
    h.RunFor(1);
  }
}

MINIGAME_CONTRACT(KvSwapTokens, {.board = SwapTokensBoard(),
                                 .solve = [](MinigameHarness& h, KvSwapTokens&) { SolveSwapTokens(h); },
                                 .lock = [](MinigameHarness& h, KvSwapTokens&) {
                                   // B's token goes to D and back: whichever of the two holds it.
                                   h.TapAt(h.scene().Find("B")->transform().childCount() ? engine::Vector3(0, 0, 0)
                                                                                         : engine::Vector3(0, 1.5f, 0));
                                 },
                                 .settle = 5});

class SwapTokensTest : public MinigameHarness {
 public:
  KvSwapTokens* Board(const Json& extra = Json::object()) {
    board = AuthorComponent<KvSwapTokens>(SwapTokensBoard(extra));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Tokens");
    AddStrayPuzzle();
    Note(board->onFinish, "onFinish");
    Note(board->onReset, "onReset");
    for (size_t i = 0; i < board->slots.size(); ++i) {
      Note(board->slots[i].onTokenExit, "exit " + std::to_string(i));
      Note(board->slots[i].onTokenCorrectEnter, "correct " + std::to_string(i));
    }
    Step();
    return board;
  }
  // The token that started on slot `start` (0 RedA, 1 RedB).
  engine::SceneObject* Started(int start) { return board->slots[size_t(start)].startingTokens[0].get(); }
  std::string Holder(const char* token) {
    engine::Transform* p = Started(token == std::string("RedA") ? 0 : 1)->transform().parent();
    return p ? p->gameObject().name() : "-";
  }
  engine::SceneObject* ById(const char* name) { return scene().Find(name); }

  KvSwapTokens* board = nullptr;
};

TEST_F(SwapTokensTest, ATapSlidesTheTokenToTheFirstEmptyNeighbourAtSpeedWithItsMirror) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  engine::SceneObject* redB = board->slots[1].startingTokens[0].get();
  engine::SceneObject* miniB = board->slots[1].minidisplayStartingTokens[0].get();
  PressAt({0, 0, 0});
  // D is listed before C: the token goes there, keeping its place for now.
  EXPECT_EQ(&redB->transform().parent()->gameObject(), ById("D"));
  EXPECT_EQ(&miniB->transform().parent()->gameObject(), ById("Mini D"));
  EXPECT_THAT(TakeJournal(), ElementsAre("exit 1"));
  EXPECT_TRUE(InputLocked());
  EXPECT_EQ(stray->releases, 2);  // the finger was lifted by the lock
  RunFor(0.1875);  // half of 1.5 units at 4 per second
  ExpectNear(redB->transform().position(), {0, 0.75f, 0}, 0.1f);
  RunFor(0.25);
  ReleaseTouch();
  EXPECT_EQ(redB->transform().position(), engine::Vector3(0, 1.5f, 0));
  EXPECT_EQ(miniB->transform().position(), engine::Vector3(0, -1.75f, 0));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(board->canSwitch);

  // A slot whose neighbours are all taken, and an empty slot, move nothing.
  TapAt({2, 0, 0});
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(board->canSwitch);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(SwapTokensTest, TokensOfOneKindAreInterchangeableAndTheWinFinishesOnceUntilAReset) {
  ASSERT_NE(Board(), nullptr);
  SolveSwapTokens(*this);
  // RedA ends on C, RedB on B: the other way round than they started, and still right.
  EXPECT_EQ(Holder("RedA"), "C");
  EXPECT_EQ(Holder("RedB"), "B");
  EXPECT_THAT(journal, ElementsAre("exit 1", "exit 0", "correct 1", "exit 1", "correct 2", "exit 3", "correct 1",
                                   "onFinish", "complete Tokens"));
  EXPECT_FALSE(board->canSwitch);
  TakeJournal();
  TapAt({0, 0, 0});  // solved: no more moves
  RunFor(1);
  EXPECT_EQ(Holder("RedB"), "B");

  // The reset button: the start arrangement back, the board plays again.
  TapAt({3, 2, 0});
  EXPECT_THAT(TakeJournal(), ElementsAre("onReset"));
  EXPECT_EQ(Holder("RedA"), "A");
  EXPECT_EQ(Holder("RedB"), "B");
  EXPECT_EQ(Started(0)->transform().localPosition(), engine::Vector3());
  EXPECT_EQ(scene().Find("Mini A")->transform().childCount(), 1);
  EXPECT_TRUE(board->canSwitch);
  SolveSwapTokens(*this);
  EXPECT_EQ(Count("onFinish"), 0);  // a solve of the same play reports nothing more
  EXPECT_EQ(Count("complete Tokens"), 0);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(SwapTokensTest, AResetMidSlideStopsItAndGivesTheLockBack) {
  ASSERT_NE(Board({{"speed", 1}}), nullptr);
  TapAt({0, 0, 0});
  RunFor(0.5);
  ASSERT_TRUE(InputLocked());
  board->gameObject().SendMessage("ResetTokens");  // wiring: the button cannot be pressed while locked
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(board->canClick);
  EXPECT_EQ(Holder("RedB"), "B");
  EXPECT_EQ(Started(1)->transform().localPosition(), engine::Vector3());
  RunFor(2);
  EXPECT_EQ(Started(1)->transform().position(), engine::Vector3(0, 0, 0));
  TapAt({0, 0, 0});  // plays on
  EXPECT_EQ(Holder("RedB"), "D");
}

TEST_F(SwapTokensTest, NoSpeedSlidesAtOnce) {
  ASSERT_NE(Board({{"speed", 0}}), nullptr);
  TapAt({0, 0, 0});
  EXPECT_EQ(Started(1)->transform().position(), engine::Vector3(0, 1.5f, 0));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(board->canClick);
}

TEST_F(SwapTokensTest, SlotContentsAndTheWinRuleOfOneSlot) {
  // A slot is "Slot" with children given by name and activity; "Red" is the correct kind.
  struct Case {
    std::vector<std::pair<std::string, bool>> children;
    bool hasCorrect;
    int tokenIndex;
    bool empty;
    bool holds;
  };
  const Case cases[] = {
      {{}, false, -1, true, true},
      {{}, true, -1, true, false},
      {{{"Red", true}}, true, 0, false, true},
      {{{"Blue", true}}, true, 0, false, false},
      {{{"Red", true}}, false, 0, false, false},
      {{{"Placeholder", false}}, false, -1, true, false},  // an inactive placeholder is still a child
      {{{"Placeholder", false}, {"Red", true}}, true, 1, false, false},
      {{{"Red", false}, {"Red", true}}, true, 1, false, true},
  };
  for (const Case& c : cases) {
    engine::SceneObject* slot = Create("Slot");
    for (const auto& [name, active] : c.children) {
      engine::SceneObject* child = Create(name, slot);
      child->SetActive(active);
    }
    engine::SceneObject* kind = c.hasCorrect ? Create("Red") : nullptr;
    EXPECT_EQ(SlotTokens::TokenIndex(slot), c.tokenIndex) << c.children.size();
    EXPECT_EQ(SlotTokens::IsEmpty(slot), c.empty) << c.children.size();
    EXPECT_EQ(SlotTokens::Holds(slot, kind), c.holds) << c.children.size();
  }
}

}  // namespace
}  // namespace minigame_testing
