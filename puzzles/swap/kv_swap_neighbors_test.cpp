/*
 * Plays a five-slot board by tapping its two world buttons and checks the order of events, the
 * pieces in each slot and their glide. NeighborsBoard writes the scene as JSON with the buttons
 * wired to the board's Swap; the fixture's Board loads it and puts each event into the journal.
 * Press waits for a move to end, while TapAt is used alone where the test looks at the middle of a
 * move.
 */
#include "puzzles/swap/kv_swap_neighbors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;

// Slots S0..S3 on a square (S0 top left, clockwise), S4 to the right, each holding P<i>. The
// world buttons "Ring" (S0 -> S1 -> S2 -> S3 -> S0) and "Pair" (S0 <-> S4) call the board's
// Swap with themselves. `correct[i]` is the piece that belongs in S<i>.
std::string NeighborsBoard(const std::vector<int>& correct, const Json& extra = Json::object()) {
  const double xy[5][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}, {3, 0}};
  Json slots = Json::array(), solution = Json::array();
  for (int i = 0; i < 5; ++i) {
    // The lower-case ids serve the references inside the document; the capital names are what the
    // tests look up in the scene.
    const std::string id = "s" + std::to_string(i);
    slots.push_back({{"id", id},
                     {"name", "S" + std::to_string(i)},
                     {"position", {xy[i][0], xy[i][1], 0}},
                     {"children", {{{"id", "p" + std::to_string(i)}, {"name", "P" + std::to_string(i)}}}}});
    // `correct` is read by slot: {4, 1, 2, 3, 0} wants P4 in S0 and P0 in S4.
    solution.push_back({{"slot", GridBoard::Ref(id)}, {"correctChild", GridBoard::Ref("p" + std::to_string(correct[size_t(i)]))}});
  }
  auto link = [](int from, int to) {
    return Json{{"slot", GridBoard::Ref("s" + std::to_string(from))}, {"neighborSlot", GridBoard::Ref("s" + std::to_string(to))}};
  };
  // The button passes itself as the argument, because Swap finds the pressed entry by comparing
  // objects.
  auto button = [](const char* id, const char* name, double y) {
    return Json{{"id", id},
                {"name", name},
                {"position", {-3, y, 0}},
                {"components",
                 {{{"type", "BoxCollider2D"}},
                  {{"type", "Button"},
                   {"fields", {{"onClick", {{{"target", GridBoard::Ref("neighbors")}, {"method", "Swap"}, {"arg", GridBoard::Ref(id)}}}}}}}}}};
  };
  // `canPlay` is false by default, so it has to be switched on here for presses to count.
  Json fields{{"canPlay", true},
              {"solution", solution},
              {"button",
               {{{"button", GridBoard::Ref("ring")}, {"slot", {link(0, 1), link(1, 2), link(2, 3), link(3, 0)}}},
                {{"button", GridBoard::Ref("pair")}, {"slot", {link(0, 4), link(4, 0)}}}}}};
  // Applied last, so a test can override a default such as `canPlay`.
  for (auto& [key, value] : extra.items()) fields[key] = value;
  Json doc{{"objects",
            {{{"name", "Slots"}, {"children", slots}},
             button("ring", "Ring", 1),
             button("pair", "Pair", -1),
             {{"name", "Board"}, {"components", {{{"type", "KvSwapNeighbors"}, {"id", "neighbors"}, {"fields", fields}}}}}}}};
  return doc.dump();
}

// The positions given to the two buttons in NeighborsBoard; a change there must be repeated here.
const engine::Vector3 kRing{-3, 1, 0}, kPair{-3, -1, 0};

// One press of the pair button solves it.
MINIGAME_CONTRACT(KvSwapNeighbors, {.board = NeighborsBoard({4, 1, 2, 3, 0}),
                                    .solve = [](MinigameHarness& h, KvSwapNeighbors&) { h.TapAt(kPair); }});

class SwapNeighborsTest : public MinigameHarness {
 public:
  KvSwapNeighbors* Board(const std::vector<int>& correct, const Json& extra = Json::object()) {
    board = AuthorComponent<KvSwapNeighbors>(NeighborsBoard(correct, extra));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Neighbors");
    AddStrayPuzzle();
    Note(board->onClick, "onClick");
    Note(board->onSwapStart, "onSwapStart");
    Note(board->onSwapEnd, "onSwapEnd");
    // The slot number goes into the journal text, so a test can tell which slot reported.
    for (size_t i = 0; i < board->solution.size(); ++i) {
      Note(board->solution[i].onCorrect, "onCorrect S" + std::to_string(i));
      Note(board->solution[i].onWrong, "onWrong S" + std::to_string(i));
    }
    // The events are recorded before this step, so one fired during it would show up in the
    // journal.
    Step();
    return board;
  }
  // Reads the hierarchy and not the positions, so a piece counts as moved as soon as it has its
  // new parent.
  std::vector<std::string> Pieces() {
    std::vector<std::string> names;
    for (int i = 0; i < 5; ++i) {
      engine::SceneObject* p = MinigameHelpers::FirstChild(scene().Find("S" + std::to_string(i)));
      names.push_back(p ? p->name() : "-");
    }
    return names;
  }
  void Press(engine::Vector3 at) {
    TapAt(at);
    // A finished board never sets `canClick` again, so the wait must accept either sign. The limit
    // of 2 s is far above the default move of 0.25 s.
    ASSERT_TRUE(RunUntil([&] { return board->canClick || board->finished(); }, 2));
  }

  KvSwapNeighbors* board = nullptr;
};

TEST_F(SwapNeighborsTest, FourPressesOfTheRingRestoreTheBoardAndSlotsReportOnlyTheirChanges) {
  // S2, S3 and S4 are right at the start (no events); the ring never makes all of them right.
  ASSERT_NE(Board({1, 0, 2, 3, 4}), nullptr);
  EXPECT_THAT(journal, IsEmpty());
  TapEmpty();
  // The first press turns P0 P1 P2 P3 into P3 P0 P1 P2: S1 gains its P0, while S2 and S3 lose
  // their pieces. The third gives P1 P2 P3 P0, so S0 is right. The ring keeps the cyclic order, so
  // it can never exchange P0 and P1 alone.
  const std::vector<std::vector<std::string>> events = {
      {"onClick", "onSwapStart", "onSwapEnd", "onCorrect S1", "onWrong S2", "onWrong S3"},
      {"onClick", "onSwapStart", "onSwapEnd", "onWrong S1"},
      {"onClick", "onSwapStart", "onSwapEnd", "onCorrect S0"},
      {"onClick", "onSwapStart", "onSwapEnd", "onWrong S0", "onCorrect S2", "onCorrect S3"},
  };
  for (size_t press = 0; press < events.size(); ++press) {
    Press(kRing);
    EXPECT_EQ(TakeJournal(), events[press]) << "press " << press + 1;
  }
  EXPECT_THAT(Pieces(), ElementsAre("P0", "P1", "P2", "P3", "P4"));
  EXPECT_EQ(Count("complete Neighbors"), 0);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(SwapNeighborsTest, TheMoveGlidesEveryPieceToItsNewSlotAndKeepsPressesOut) {
  // One press of the ring solves this board, so the same move also shows the finish.
  ASSERT_NE(Board({3, 0, 1, 2, 4}, {{"swapTime", 0.5}}), nullptr);
  TapAt(kRing);
  EXPECT_THAT(Pieces(), ElementsAre("P3", "P0", "P1", "P2", "P4"));  // moved at once, keeping their places
  EXPECT_FALSE(board->canClick);
  engine::SceneObject* p0 = scene().Find("P0");
  // P0 travels 2 units from S0 at x = -1 to S1 at x = 1, so one step of 32 brings it to -0.9375.
  ExpectNear(p0->transform().position(), {-1 + 2 / 32.0f, 1, 0});  // the first of 32 steps
  TapAt(kPair);  // during the move: ignored
  RunFor(0.5);
  // Resting at the centre of its new slot means a local position of exactly zero.
  EXPECT_EQ(p0->transform().localPosition(), engine::Vector3());
  ExpectNear(p0->transform().position(), {1, 1, 0});
  // The winning move: its end, every slot that became right, then the finish.
  EXPECT_THAT(journal, ElementsAre("onClick", "onSwapStart", "onSwapEnd", "onCorrect S0", "onCorrect S1", "onCorrect S2",
                                   "onCorrect S3", "complete Neighbors"));
  EXPECT_FALSE(board->canClick);
  TapAt(kRing);  // solved: presses are ignored
  // Still the single click of the winning press: neither the tap during the move nor the one after
  // the win counted.
  EXPECT_EQ(Count("onClick"), 1);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(SwapNeighborsTest, PressesWaitForCanPlayAndUnknownButtonsMoveNothing) {
  ASSERT_NE(Board({1, 0, 2, 3, 4}, {{"canPlay", false}}), nullptr);
  TapAt(kRing);
  EXPECT_THAT(journal, IsEmpty());
  board->SetCanPlay(true);
  // An object that exists in the scene but is not listed in `button`.
  board->Swap(scene().Find("Slots"));
  EXPECT_EQ(log.CountContaining("Slots is not a button of the board"), 1);
  // The refusal comes before `canClick` is cleared, so the board still takes presses.
  EXPECT_TRUE(board->canClick);
  EXPECT_THAT(Pieces(), ElementsAre("P0", "P1", "P2", "P3", "P4"));
}

}  // namespace
}  // namespace minigame_testing
