#include "puzzles/code/kv_addition_pairs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using engine::testing::kFrame;

struct PairsLayout {
  std::vector<float> numbers = {1, 4, 2, 3, 1.5f, 3.5f};
  int target = 5;
  int pairs = 2;
};

engine::Vector3 PairNumberAt(int n) { return {1.5f * float(n) - 3.75f, 0, 0}; }

// The numbers as a zoom zone lays them out: "Number<n>" (a box) in a row at y 0; under each its
// glow holder "Glows" (a KvSpriteFader fading 0.1 s) with one inactive glow per pair ("Pair<k>",
// a sprite). Presses pause input 0.2 s (also the wait before a wrong set resets), a reset 0.3 s.
std::string AdditionPairsBoard(const PairsLayout& layout = {}) {
  Json objects = Json::array(), records = Json::array();
  for (size_t n = 0; n < layout.numbers.size(); ++n) {
    Json glows = Json::array();
    for (int k = 0; k < 2; ++k)
      glows.push_back({{"name", "Pair" + std::to_string(k)}, {"active", false}, {"components", {{{"type", "SpriteRenderer"}}}}});
    const engine::Vector3 at = PairNumberAt(int(n));
    const std::string id = "number" + std::to_string(n);
    objects.push_back({{"id", id},
                       {"name", "Number" + std::to_string(n)},
                       {"position", {at.x, at.y, 0}},
                       {"components", {{{"type", "BoxCollider2D"}}}},
                       {"children",
                        {{{"name", "Glows"},
                          {"components", {{{"type", "KvSpriteFader"}, {"fields", {{"fadeInDuration", 0.1}, {"fadeOutDuration", 0.1}}}}}},
                          {"children", glows}}}}});
    records.push_back({{"button", GridBoard::Ref(id)}, {"number", layout.numbers[n]}});
  }
  objects.push_back({{"name", "Pairs"},
                     {"components",
                      {{{"type", "KvAdditionPairs"},
                        {"fields",
                         {{"additionResultNumber", layout.target},
                          {"pairsAmount", layout.pairs},
                          {"numberButtons", records},
                          {"clickBlockDuration", 0.2},
                          {"incorrectBlockDuration", 0.3}}}}}}});
  return Json{{"objects", objects}}.dump();
}

// One pair: 1 + 4. The lock step presses the first number (its pause; picked again, it only pauses).
MINIGAME_CONTRACT(KvAdditionPairs, {.board = AdditionPairsBoard({.numbers = {1, 4}, .pairs = 1}),
                                    .solve = [](MinigameHarness& h, KvAdditionPairs&) {
                                      h.TapAt(PairNumberAt(0));
                                      h.RunFor(0.25);
                                      h.TapAt(PairNumberAt(1));
                                    },
                                    .lock = [](MinigameHarness& h, KvAdditionPairs&) { h.TapAt(PairNumberAt(0)); }});

class AdditionPairsTest : public MinigameHarness {
 public:
  KvAdditionPairs* Board(const PairsLayout& layout = {}) {
    pairs = AuthorComponent<KvAdditionPairs>(AdditionPairsBoard(layout));
    if (!pairs) return nullptr;
    AddMarker(&pairs->gameObject(), "Pairs");
    AddStrayPuzzle();
    Note(pairs->onClick, "onClick");
    Note(pairs->incorrect, "incorrect");
    Note(pairs->completed, "completed");
    Step();
    return pairs;
  }
  void Pick(int n) {
    TapAt(PairNumberAt(n));
    RunUntil([&] { return InputUnlocked() && pairs->canClick; }, 2);
  }
  // The pair whose glow number n shows (-1 none), and that glow's alpha.
  int GlowPair(int n) const {
    const auto& glows = pairs->numberButtons[size_t(n)].button->transform().children()[0]->transform().children();
    for (size_t k = 0; k < glows.size(); ++k)
      if (glows[k]->activeSelf()) return int(k);
    return -1;
  }
  float GlowAlpha(int n) const {
    const auto& holder = pairs->numberButtons[size_t(n)].button->transform().children()[0];
    return holder->transform().children()[0]->GetComponent<engine::SpriteRenderer>()->alpha();
  }

  KvAdditionPairs* pairs = nullptr;
};

TEST_F(AdditionPairsTest, PairsSummingToTheTargetWinAndEachNumberGlowsInItsPairsColour) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  const double start = now();
  PressAt(PairNumberAt(4));  // 1.5
  EXPECT_TRUE(InputLocked());
  EXPECT_TRUE(RunUntil([&] { return InputUnlocked(); }, 1));
  EXPECT_GE(now() - start, 0.2 - 1e-6);
  EXPECT_LE(now() - start, 0.2 + 2 * kFrame);
  ReleaseTouch();
  Pick(4);  // picked again: onClick and the pause, nothing added
  EXPECT_FLOAT_EQ(pairs->results[0], 1.5f);
  EXPECT_EQ(pairs->currentPair, 1);
  Pick(5);  // 3.5: the first pair is 5, with fractions
  Pick(1);
  EXPECT_EQ(GlowPair(4), 0);
  EXPECT_EQ(GlowPair(5), 0);
  EXPECT_EQ(GlowPair(1), 1);
  EXPECT_FLOAT_EQ(GlowAlpha(4), 1);  // faded in
  TakeJournal();
  Pick(0);
  EXPECT_THAT(journal, ElementsAre("onClick", "completed", "complete Pairs"));
  EXPECT_TRUE(log.Contains("Stisnut je broj 1.5"));
  EXPECT_TRUE(log.Contains("Stisnut je broj 4"));
  EXPECT_FALSE(pairs->canClick);
  Pick(2);
  EXPECT_EQ(Count("onClick"), 1);  // closed for good
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 1 + 6);
}

TEST_F(AdditionPairsTest, AWrongSetResetsAfterTheBlockDurationAndPairsFollowThePickOrder) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  for (int n : {0, 2, 1}) Pick(n);  // 1 + 2, then 4 + ...
  TakeJournal();
  const double last = now();
  PressAt(PairNumberAt(3));  // ... 3: the sums 3 and 7 are judged wrong
  ReleaseTouch();
  EXPECT_FALSE(pairs->canClick);
  EXPECT_TRUE(RunUntil([&] { return Count("incorrect") == 1; }, 1));
  EXPECT_GE(now() - last, 0.2 - 1e-6);
  EXPECT_TRUE(pairs->canClick);
  EXPECT_TRUE(InputLocked());  // the reset's pause
  EXPECT_EQ(GlowPair(3), 1);   // the glows fade out first ...
  RunFor(0.2 + 2 * kFrame);
  for (int n : {0, 1, 2, 3}) EXPECT_EQ(GlowPair(n), -1) << n;  // ... then are switched off
  EXPECT_TRUE(InputLocked());
  EXPECT_TRUE(RunUntil([&] { return InputUnlocked(); }, 0.1 + 2 * kFrame));
  EXPECT_THAT(pairs->results, ElementsAre(0, 0));
  EXPECT_FALSE(pairs->numberButtons[0].isSelected);

  for (int n : {0, 1, 2, 3}) Pick(n);  // the same numbers in another order: 1 + 4, 2 + 3
  EXPECT_EQ(Count("complete Pairs"), 1);
  EXPECT_EQ(GlowPair(2), 1);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(AdditionPairsTest, NoPairsIsAnAuthoringErrorAndTakesNoInput) {
  ASSERT_NE(Board({.pairs = 0}), nullptr);
  EXPECT_TRUE(log.Contains("pairsAmount"));
  TapEmpty();
  Pick(0);
  Pick(1);
  EXPECT_THAT(journal, ElementsAre());  // no win at once, no pick
  EXPECT_EQ(GlowPair(0), -1);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(AdditionPairsTest, AResetCutShortByTheZoneClosingClearsTheSetAtOnce) {
  ASSERT_NE(Board({.numbers = {1, 2}, .pairs = 1}), nullptr);
  TapEmpty();
  Pick(0);
  TapAt(PairNumberAt(1));
  EXPECT_FALSE(pairs->canClick);
  pairs->gameObject().SetActive(false);
  pairs->gameObject().SetActive(true);
  EXPECT_TRUE(pairs->canClick);
  EXPECT_EQ(GlowPair(0), -1);
  EXPECT_THAT(pairs->results, ElementsAre(0));
  Pick(0);
  EXPECT_EQ(GlowPair(0), 0);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
