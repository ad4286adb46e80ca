#include "puzzles/lights/kv_hold_tap.h"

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

// Tap objects (1 x 1 boxes): "T0" at (-2, 0) with three lamps, correct after 2 taps; "T1" at
// (2, 0) with one lamp, correct after 1; "T2" at (0, -2) with none, correct at 0. A lamp
// "T<k>L<j>" is a sprite with a fader of 0.25 s each way, starting unlit (alpha 0) on a FadeIn
// board and lit (alpha 1) on a FadeOut board.
std::string HoldTapBoard(bool fadeOutOnTap = false, bool fadeAllOnFinish = true) {
  const int lamps[3] = {3, 1, 0}, correct[3] = {2, 1, 0};
  const float at[3][2] = {{-2, 0}, {2, 0}, {0, -2}};
  Json objects = Json::array();
  Json holds = Json::array();
  for (int k = 0; k < 3; ++k) {
    const std::string t = "T" + std::to_string(k);
    objects.push_back({{"id", t}, {"name", t}, {"position", {at[k][0], at[k][1], 0}}, {"components", {{{"type", "BoxCollider2D"}}}}});
    Json faders = Json::array();
    for (int j = 0; j < lamps[k]; ++j) {
      const std::string l = t + "L" + std::to_string(j);
      objects.push_back({{"id", l},
                         {"name", l},
                         {"position", {at[k][0] - 1 + j, at[k][1] + 1, 0}},
                         {"components",
                          {{{"type", "SpriteRenderer"}, {"fields", {{"color", {1, 1, 1, fadeOutOnTap ? 1 : 0}}}}},
                           {{"type", "KvSpriteFader"}, {"fields", {{"fadeInDuration", 0.25}, {"fadeOutDuration", 0.25}}}}}}});
      faders.push_back(GridBoard::Ref(l));
    }
    holds.push_back({{"obj", GridBoard::Ref(t)}, {"correctTapAmount", correct[k]}, {"lampToFade", faders}});
  }
  objects.push_back({{"name", "Board"},
                     {"components",
                      {{{"type", "KvHoldTap"},
                        {"fields",
                         {{"onTap", fadeOutOnTap ? "FadeOut" : "FadeIn"},
                          {"fadeAllOnFinish", fadeAllOnFinish},
                          {"objToHold", holds}}}}}}});
  return Json{{"objects", objects}}.dump();
}

MINIGAME_CONTRACT(KvHoldTap, {.board = HoldTapBoard(), .solve = [](MinigameHarness& h, KvHoldTap&) {
                                h.TapAt({-2, 0, 0});
                                h.TapAt({-2, 0, 0});
                                h.TapAt({2, 0, 0});
                              }});

class HoldTapTest : public MinigameHarness {
 public:
  KvHoldTap* Board(bool fadeOutOnTap = false, bool fadeAllOnFinish = true) {
    board = AuthorComponent<KvHoldTap>(HoldTapBoard(fadeOutOnTap, fadeAllOnFinish));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Lamps");
    AddStrayPuzzle();
    Note(board->onClick, "click");
    Note(board->onFinish, "onFinish");
    for (int k = 0; k < 3; ++k) Note(board->objToHold[size_t(k)].onCorrect, "T" + std::to_string(k) + " correct");
    Step();
    return board;
  }
  std::vector<int> Counts() const {
    std::vector<int> c;
    for (const KvHoldTap::Hold& h : board->objToHold) c.push_back(h.pressedNum);
    return c;
  }
  // The alphas of T0's three lamps and T1's, after their fades have run.
  std::vector<float> Alphas() {
    RunFor(0.5);
    std::vector<float> a;
    for (const char* l : {"T0L0", "T0L1", "T0L2", "T1L0"}) a.push_back(scene().Find(l)->GetComponent<engine::SpriteRenderer>()->color.a);
    return a;
  }

  KvHoldTap* board = nullptr;
};

TEST_F(HoldTapTest, EachTapLightsTheNextLampAndTheTapAfterAFullRowCountsFromZero) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  TapAt({5, 2, 0});  // outside every tap object: the board stays ready
  EXPECT_TRUE(board->canClick);
  EXPECT_THAT(journal, IsEmpty());
  const std::vector<std::vector<float>> rows = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}};
  const std::vector<int> counts = {1, 2, 3, 0, 1};
  for (size_t tap = 0; tap < rows.size(); ++tap) {
    TapAt({-2, 0, 0});
    EXPECT_EQ(Counts()[0], counts[tap]) << "tap " << tap + 1;
    EXPECT_EQ(Alphas(), rows[tap]) << "tap " << tap + 1;
  }
  for (int tap = 0; tap < 3; ++tap) {
    TapAt({0, -2, 0});  // no lamps: the count equals the lamps (0), resets and rises to 0 again
    EXPECT_EQ(Counts()[2], 0);
  }
  EXPECT_EQ(Count("click"), 8);
  EXPECT_EQ(Count("complete Lamps"), 0);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 10);
}

TEST_F(HoldTapTest, TheTapThatMakesEveryCountRightFadesTheLampsAndFinishesOnce) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  TapAt({-2, 0, 0});
  TapAt({-2, 0, 0});
  EXPECT_EQ(Alphas(), (std::vector<float>{1, 1, 0, 0}));
  TapAt({2, 0, 0});
  EXPECT_THAT(TakeJournal(),
              ElementsAre("click", "click", "click", "T0 correct", "T1 correct", "T2 correct", "onFinish", "complete Lamps"));
  EXPECT_EQ(Alphas(), (std::vector<float>{0, 0, 0, 0}));  // every lamp back to its untapped look
  EXPECT_FALSE(board->canClick);
  TapAt({-2, 0, 0});  // solved: ignored
  EXPECT_EQ(Counts(), (std::vector<int>{2, 1, 0}));
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(HoldTapTest, AFadeOutBoardDimsItsLampsAndCanKeepThemAtTheSolve) {
  ASSERT_NE(Board(/*fadeOutOnTap=*/true, /*fadeAllOnFinish=*/false), nullptr);
  TapAt({-2, 0, 0});
  TapAt({-2, 0, 0});
  TapAt({2, 0, 0});
  EXPECT_EQ(Count("complete Lamps"), 1);
  EXPECT_EQ(Alphas(), (std::vector<float>{0, 0, 1, 0}));
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
