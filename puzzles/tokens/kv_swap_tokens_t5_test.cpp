#include "puzzles/tokens/kv_swap_tokens_t5.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Three slots: A (-2, 0) with the token "Red", B (0, 0) and C (2, 0) empty; links A [B, C],
// B [A, C], C [B]. Solved with the "Red" on B (its correct kind; `bCorrect` names another kind).
// Speed 4 units per second: a step takes 0.5 s.
std::string SwapTokensT5Board(const Json& extra = Json::object(), const char* bCorrect = "kindRed") {
  Json objects = Json::array();
  for (auto [name, x] : {std::pair{"A", -2.0f}, {"B", 0.0f}, {"C", 2.0f}}) {
    Json slot{{"id", name}, {"name", name}, {"position", {x, 0, 0}}, {"components", Json::array({{{"type", "BoxCollider2D"}}})}};
    if (std::string(name) == "A") slot["children"] = Json::array({{{"id", "red"}, {"name", "Red"}}});
    objects.push_back(slot);
  }
  objects.push_back({{"id", "kindRed"}, {"name", "Red"}, {"active", false}, {"position", {-6, 2, 0}}});
  objects.push_back({{"id", "kindBlue"}, {"name", "Blue"}, {"active", false}, {"position", {-6, 2, 0}}});
  auto ref = GridBoard::Ref;
  auto link = [&](std::vector<std::string> to) {
    Json n = Json::array();
    for (const std::string& t : to) n.push_back({{"neighborSlot", ref(t)}});
    return n;
  };
  Json slots = Json::array({{{"slot", ref("A")}, {"neighbor", link({"B", "C"})}},
                            {{"slot", ref("B")}, {"correctToken", ref(bCorrect)}, {"neighbor", link({"A", "C"})}},
                            {{"slot", ref("C")}, {"neighbor", link({"B"})}}});
  Json fields{{"canPlay", true}, {"speed", 4}, {"slots", slots}};
  for (auto& [key, value] : extra.items()) fields[key] = value;
  objects.push_back({{"name", "Board"}, {"components", Json::array({{{"type", "KvSwapTokensT5"}, {"fields", fields}}})}});
  return Json{{"objects", objects}}.dump();
}

MINIGAME_CONTRACT(KvSwapTokensT5,
                  {.board = SwapTokensT5Board(),
                   .solve = [](MinigameHarness& h, KvSwapTokensT5&) { h.TapAt({-2, 0, 0}); },
                   .lock = [](MinigameHarness& h, KvSwapTokensT5&) {
                     // The lock comes 0.1 s after the press; the token goes from A to B and back.
                     h.TapAt(h.scene().Find("A")->transform().childCount() ? engine::Vector3(-2, 0, 0)
                                                                           : engine::Vector3(0, 0, 0));
                     h.RunUntil([&] { return bool(h.InputLocked()); }, 0.2);
                   }});

class SwapTokensT5Test : public MinigameHarness {
 public:
  KvSwapTokensT5* Board(const Json& extra = Json::object(), const char* bCorrect = "kindRed") {
    board = AuthorComponent<KvSwapTokensT5>(SwapTokensT5Board(extra, bCorrect));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "T5");
    AddStrayPuzzle();
    Note(board->onFinish, "onFinish");
    Note(board->onSelect, "onSelect");
    Note(board->onSlide, "onSlide");
    Note(board->onReset, "onReset");
    Note(board->slots[0].onTokenExit, "exit A");
    Note(board->slots[1].onTokenCorrectEnter, "correct B");
    Step();
    return board;
  }
  std::string Holder() {
    engine::Transform* p = scene().Find("Red")->transform().parent();
    return p ? p->gameObject().name() : "-";
  }

  KvSwapTokensT5* board = nullptr;
};

TEST_F(SwapTokensT5Test, APressIsTakenAfterATenthOfASecondAndTheWinClosesTheBoardForGood) {
  ASSERT_NE(Board(), nullptr);
  EXPECT_EQ(log.Count("Pokrenuta"), 1);
  EXPECT_EQ(log.Count("Inicijalizovana"), 1);
  TapEmpty();  // logged, nothing more
  EXPECT_EQ(log.Count("Click allowed"), 0);
  EXPECT_THAT(journal, IsEmpty());
  PressAt({-2, 0, 0});
  EXPECT_EQ(log.Count("Object clicked A"), 1);
  EXPECT_EQ(log.Count("Click allowed"), 1);
  EXPECT_EQ(Holder(), "A");
  RunFor(0.09);
  EXPECT_THAT(journal, IsEmpty());
  RunFor(0.02);
  EXPECT_THAT(TakeJournal(), ElementsAre("onSelect", "exit A", "onSlide"));
  EXPECT_EQ(Holder(), "B");
  EXPECT_TRUE(InputLocked());  // finger still down: the lock lifted it
  ReleaseTouch();
  RunFor(0.6);
  EXPECT_EQ(scene().Find("Red")->transform().position(), engine::Vector3(0, 0, 0));
  // The host first, then the completion list.
  EXPECT_THAT(TakeJournal(), ElementsAre("correct B", "complete T5", "onFinish"));
  EXPECT_FALSE(board->canClick);
  EXPECT_TRUE(InputUnlocked());

  // A reset by wiring puts the token back, but the solved board stays closed.
  board->gameObject().SendMessage("ResetTokens");
  EXPECT_EQ(Holder(), "A");
  EXPECT_THAT(TakeJournal(), ElementsAre("onReset"));
  TapAt({-2, 0, 0});
  RunFor(1);
  EXPECT_EQ(Holder(), "A");
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(SwapTokensT5Test, ASecondPressWithinTheDelaySelectsButMovesNothingDuringTheSlide) {
  ASSERT_NE(Board(), nullptr);
  TapAt({-2, 0, 0});
  TapAt({-2, 0, 0});  // 2 frames later, before the first press is taken
  EXPECT_EQ(log.Count("Click allowed"), 2);
  RunFor(0.3);
  EXPECT_THAT(TakeJournal(), ElementsAre("onSelect", "exit A", "onSlide", "onSelect"));
  EXPECT_EQ(Holder(), "B");
  RunFor(1);
  EXPECT_EQ(Holder(), "B");
  EXPECT_EQ(Count("exit A"), 0);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(SwapTokensT5Test, TheCorrectEnterEventFiresForAnyTokenArrivingOnASlotWithACorrectKind) {
  ASSERT_NE(Board({}, "kindBlue"), nullptr);
  TapAt({-2, 0, 0});
  RunFor(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("onSelect", "exit A", "onSlide", "correct B"));  // and no win
  EXPECT_TRUE(board->canClick);
  EXPECT_TRUE(board->canSwitch);
  // Released over a slot: logged with its name.
  EXPECT_EQ(log.Count("Object released A"), 1);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
