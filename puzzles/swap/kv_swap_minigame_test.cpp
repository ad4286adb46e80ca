/*
 * Plays swap boards by broadcasting part reactions and running frames, then checks the event
 * journal, the log, the parts' transforms and the order in `startPosition`. SwapBoard writes the
 * board as JSON, and the fixture's Board loads it, records its events and subscribes the
 * reactions. `selected` and `blocking` belong to the class, so they are read without a board and
 * outlive a destroyed one.
 */
#include "puzzles/swap/kv_swap_minigame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "level/reactions/reaction_object.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;
using engine::testing::kFrame;
using CompletionType = ReactionObject::CompletionType;

// `count` parts "P0".. in a row, P k at (k - 4.5, 0), each a click interactable with a reaction
// component; `values` lists them in order, the board starts in that order and is solved in
// `solved` (part numbers by place). Initialised as soon as it wakes.
std::string SwapBoard(int count, const std::vector<int>& solved, const Json& extra = Json::object()) {
  GridBoard parts(1, count, "P");
  parts.Origin({-4.5f, 0}).CellComponents(Json::array({{{"type", "ClickEventObject"}}, {{"type", "ReactionObject"}}}));
  Json final = Json::array();
  // `solved` is read by place: {1, 0, 2} puts P1 at place 0 and P0 at place 1.
  for (int k : solved) final.push_back(parts.CellRef(k));
  Json fields{{"enableOnStart", true},
              {"startPosition", parts.CellRefs()},
              {"finalPosition", final},
              {"values", parts.CellRefs()}};
  // Applied last, so an extra field replaces a default of the same name.
  for (auto& [key, value] : extra.items()) fields[key] = value;
  return parts.Document({{"type", "KvSwapMinigame"}, {"fields", fields}});
}

// Parts 0 and 1 change places to solve a board of three.
MINIGAME_CONTRACT(KvSwapMinigame, {.board = SwapBoard(3, {1, 0, 2}), .solve = [](MinigameHarness& h, KvSwapMinigame&) {
                                     // This board is not loaded through the fixture's Board, so
                                     // the reactions are subscribed here before the first tap.
                                     h.SubscribeReactions();
                                     h.Broadcast("part01");
                                     // An Undone completion counts as a tap too.
                                     h.Broadcast("part02", CompletionType::Undone);
                                   }});

class SwapMinigameTest : public MinigameHarness {
 public:
  // Returns null when the board could not be loaded, which is why the tests assert on it first.
  KvSwapMinigame* Board(int count, const std::vector<int>& solved, const Json& extra = Json::object()) {
    board = AuthorComponent<KvSwapMinigame>(SwapBoard(count, solved, extra));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Swap");
    AddStrayPuzzle();
    Note(board->onSelect, "onSelect");
    Note(board->onSwap, "onSwap");
    SubscribeReactions();
    Step();
    return board;
  }
  engine::SceneObject* Part(int k) { return scene().Find("P" + std::to_string(k)); }
  // Where part k starts, matching the origin in SwapBoard: Home(0) is x = -4.5 and Home(2) is x =
  // -2.5.
  static engine::Vector3 Home(int k) { return {float(k) - 4.5f, 0, 0}; }
  // Names by place, with "-" for an empty entry.
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (const auto& p : board->startPosition) names.push_back(p ? p->gameObject().name() : "-");
    return names;
  }

  KvSwapMinigame* board = nullptr;
};

TEST_F(SwapMinigameTest, TwoTappedPartsGlideToEachOthersPlaceAfterTheDelayAndTheSwapFinishesOnce) {
  // Swapping parts 0 and 2 solves this board. The duration of 0.5 differs from the fixed delay of
  // 0.25, so the test can tell the two apart.
  ASSERT_NE(Board(10, {2, 1, 0, 3, 4, 5, 6, 7, 8, 9}, {{"swapAnimationDuration", 0.5}}), nullptr);
  TapEmpty();
  Broadcast("part01");
  EXPECT_EQ(KvSwapMinigame::selected, 0);
  EXPECT_EQ(log.Count("KV: SELECTED 0"), 1);
  RunFor(0.25);  // half of the pulse's first half
  // 0.25 s of a 0.5 s half is t = 0.5, so the scale is 1 + 0.2 * 0.5 = 1.1.
  ExpectNear(Part(0)->transform().localScale(), engine::Vector3::one() * 1.1f, 1e-3f);

  Broadcast("part03", CompletionType::Undone);
  EXPECT_EQ(log.Count("KV: SWAP 2"), 1);
  EXPECT_THAT(TakeJournal(), ElementsAre("onSelect", "onSelect"));
  // Stops one frame before the delay ends; the next Step performs the swap.
  RunFor(0.25 - kFrame);  // the fixed wait, not the swap's length
  EXPECT_FALSE(KvSwapMinigame::blocking);
  EXPECT_GT(Part(2)->transform().localScale().x, 1.0f);  // pulsing as well
  Step();
  EXPECT_TRUE(KvSwapMinigame::blocking);
  EXPECT_EQ(KvSwapMinigame::selected, -1);
  EXPECT_THAT(TakeJournal(), ElementsAre("onSwap"));
  EXPECT_EQ(Part(0)->transform().localScale(), engine::Vector3::one());
  EXPECT_EQ(Part(2)->transform().localScale(), engine::Vector3::one());
  // The list is already in its new order although the parts have only begun to glide.
  EXPECT_THAT(Order(), ElementsAre("P2", "P1", "P0", "P3", "P4", "P5", "P6", "P7", "P8", "P9"));

  Broadcast("part02");  // ignored while the swap glides: not even onSelect
  EXPECT_THAT(journal, IsEmpty());
  RunFor(0.25);
  // Halfway between x = -4.5 and x = -2.5, so about -3.5.
  ExpectNear(Part(0)->transform().position(), (Home(0) + Home(2)) * 0.5f, 0.05f);
  RunFor(0.25 - kFrame);
  EXPECT_TRUE(KvSwapMinigame::blocking);  // the end lands in the frame after the last step
  Step();
  EXPECT_FALSE(KvSwapMinigame::blocking);
  // Exact equality holds because the end position is assigned, not interpolated.
  EXPECT_EQ(Part(0)->transform().position(), Home(2));
  EXPECT_EQ(Part(2)->transform().position(), Home(0));
  EXPECT_EQ(log.Count(KvSwapMinigame::kFinishedLog), 1);
  EXPECT_THAT(TakeJournal(), ElementsAre("complete Swap"));

  // Solved again later: nothing more is reported.
  for (int round = 0; round < 2; ++round) {
    // The first round undoes the solution and the second restores it. One second covers the 0.25
    // delay and the 0.5 glide.
    Broadcast("part01");
    Broadcast("part03");
    RunFor(1);
  }
  // The log still holds the line from the first win, hence 1, while the journal was emptied after
  // that win, hence 0 below.
  EXPECT_EQ(log.Count(KvSwapMinigame::kFinishedLog), 1);
  EXPECT_EQ(Count("complete Swap"), 0);
  EXPECT_TRUE(InputUnlocked());
  // The single press is the TapEmpty at the start; the part taps arrive as reactions and add none.
  EXPECT_EQ(stray->presses, 1);
  // The selection and swap traces are info lines: a played board writes no error.
  EXPECT_EQ(log.CountContaining("KV: SELECTED", engine::LogLevel::Info), 3);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(SwapMinigameTest, TappingTheSelectedPartAgainDeselectsIt) {
  ASSERT_NE(Board(3, {1, 0, 2}), nullptr);
  Broadcast("part02");
  // Half of the default 0.25 s half, so the part is visibly enlarged when the second tap resets
  // it.
  RunFor(0.125);
  Broadcast("part02", CompletionType::Undone);
  EXPECT_EQ(KvSwapMinigame::selected, -1);
  EXPECT_EQ(Part(1)->transform().localScale(), engine::Vector3::one());
  // Long enough for a delayed swap or a surviving pulse to show itself.
  RunFor(1);
  EXPECT_EQ(Part(1)->transform().localScale(), engine::Vector3::one());  // the pulse stopped
  EXPECT_THAT(TakeJournal(), ElementsAre("onSelect", "onSelect"));
  EXPECT_THAT(Order(), ElementsAre("P0", "P1", "P2"));
}

TEST_F(SwapMinigameTest, EachPartAnswersItsOwnIdTheTenthWithThreeDigits) {
  struct Case {
    const char* id;
    int selects;  // the part selected, or -1
  };
  // The zero is put before the numbers 1 to 10, so the tenth part answers "part010" and not
  // "part10", and "part1" matches nothing. From the eleventh on the zero is dropped.
  const Case cases[] = {{"part01", 0}, {"part09", 8}, {"part010", 9}, {"part10", -1}, {"part11", 10}, {"part1", -1}};
  for (const Case& c : cases) {
    ASSERT_NE(Board(11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), nullptr);
    Broadcast(c.id);
    EXPECT_EQ(KvSwapMinigame::selected, c.selects) << c.id;
    // Clears the scene for the next case, so that no part of the old board is left to answer an
    // id.
    scene().DestroyImmediate(scene().Find("Cells"));
    scene().DestroyImmediate(&board->gameObject());
    scene().DestroyImmediate(&stray->gameObject());
    KvSwapMinigame::selected = -1;
  }
  EXPECT_EQ(KvSwapMinigame::ToString(0), "01");
  EXPECT_EQ(KvSwapMinigame::ToString(8), "09");
  EXPECT_EQ(KvSwapMinigame::ToString(9), "010");
  EXPECT_EQ(KvSwapMinigame::ToString(10), "11");
}

TEST_F(SwapMinigameTest, AHintTapsNothingAndASecondInitialisationAddsNoSecondTap) {
  ASSERT_NE(Board(3, {1, 0, 2}), nullptr);
  // A BeforeHint completion must not reach SelectPart, so even onSelect stays silent.
  Broadcast("part01", CompletionType::BeforeHint);
  EXPECT_EQ(KvSwapMinigame::selected, -1);
  EXPECT_THAT(journal, IsEmpty());

  // The board already initialised itself on waking, so these two calls are repeats.
  board->InitializeGame();
  board->EnableMinigame();
  // The entries of one registration; repeated ones would have raised the count.
  EXPECT_EQ(Part(0)->GetComponent<ReactionObject>()->reactionEvents.size(), 2u);
  Broadcast("part01");  // one tap: selected, not selected and deselected at once
  EXPECT_EQ(KvSwapMinigame::selected, 0);
  EXPECT_THAT(TakeJournal(), ElementsAre("onSelect"));
}

TEST_F(SwapMinigameTest, BrokenListsRegisterNothing) {
  // Start and final lists of different lengths.
  ASSERT_NE(Board(3, {1, 0}), nullptr);
  EXPECT_EQ(log.Count("KV: Please assign parts for both start and final positions"), 1);
  // The length check returns before any part is registered.
  EXPECT_TRUE(Part(0)->GetComponent<ReactionObject>()->reactionEvents.empty());
  scene().DestroyImmediate(scene().Find("Cells"));
  scene().DestroyImmediate(&board->gameObject());

  // The third part has no reaction component: checked before any part is registered.
  GridBoard parts(1, 3, "Q");
  parts.CellComponents(Json::array({{{"type", "ClickEventObject"}}}));
  Json doc = Json::parse(parts.Document({{"type", "KvSwapMinigame"},
                                         {"fields",
                                          {{"enableOnStart", true},
                                           {"startPosition", parts.CellRefs()},
                                           {"finalPosition", parts.CellRefs()},
                                           {"values", parts.CellRefs()}}}}));
  // Gives the first two parts the component and leaves Q2 without it, so Q2 is the name the log
  // must report.
  for (int k : {0, 1}) doc["objects"][0]["children"][size_t(k)]["components"].push_back({{"type", "ReactionObject"}});
  // Drops the lines of the first board, so the count below belongs to the second.
  log.Clear();
  ASSERT_NE(AuthorComponent<KvSwapMinigame>(doc.dump()), nullptr);
  EXPECT_EQ(log.Count("KV: Every part of minigame must have reaction object attached. Please check Q2"), 1);
  // Q0 could have been registered, yet it has no entry, since one faulty part holds back the whole
  // board.
  EXPECT_TRUE(scene().Find("Q0")->GetComponent<ReactionObject>()->reactionEvents.empty());
}

TEST_F(SwapMinigameTest, ABoardDeactivatedMidSwapTakesTapsAgain) {
  ASSERT_NE(Board(3, {1, 0, 2}), nullptr);
  Broadcast("part01");
  Broadcast("part03");
  // Past the 0.25 s delay but well inside the 0.25 s glide, so the swap is under way.
  RunFor(0.3);
  ASSERT_TRUE(KvSwapMinigame::blocking);
  board->gameObject().SetActive(false);
  EXPECT_FALSE(KvSwapMinigame::blocking);
  board->gameObject().SetActive(true);
  // Discards the events of the interrupted swap; the onSelect below then proves that the new tap
  // got past the block.
  TakeJournal();
  Broadcast("part02");
  EXPECT_THAT(TakeJournal(), ElementsAre("onSelect"));
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
