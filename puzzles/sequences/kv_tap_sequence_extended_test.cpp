/*
 * Drives a three-member tap board through simulated touches and compares the order in which its
 * events fire. Board() authors the scene from JSON and hooks a listener onto each event that
 * writes a line to `journal`; the tests then touch pieces by name and read the journal next to the
 * board's run-time fields. The cases cover the tap count at which a wrong attempt resets,
 * restarting through EnableGame, and the life of the delayed click events. Clear() must run
 * between boards in one test, since a reset leaves input locked for a second.
 */
#include "puzzles/sequences/kv_tap_sequence_extended.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/sequences/sequence_testing.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::kFrame;

// Members O1, O2, O3 in a row (x -2, 0, 2), each a 1 x 1 box; "X" above them is no member. Each
// member's delayed click event waits `clickDelay`; one onWrong entry.
std::string KvTapSequenceExtendedBoard(int resetOn, float clickDelay = 0) {
  Json members = Json::array();
  // Each member carries its own delayed event, so one `clickDelay` sets the wait for all three; 0
  // makes "late" follow "click" within the same tap.
  for (const char* id : {"o1", "o2", "o3"})
    members.push_back({{"obj", GridBoard::Ref(id)}, {"onClickDelayed", {{"delayTime", clickDelay}}}});
  // `onWrong` gets one default entry because the fixture hooks its listener onto onWrong[0].
  return Json{{"objects",
               {{{"name", "Members"},
                 {"components",
                  {{{"type", "KvTapSequenceExtended"},
                    {"fields", {{"resetOn", resetOn}, {"sequence", members}, {"onWrong", {Json::object()}}}}}}}},
                BoxObject("o1", "O1", {-2, 0, 0}), BoxObject("o2", "O2", {0, 0, 0}), BoxObject("o3", "O3", {2, 0, 0}),
                BoxObject("x", "X", {0, 2, 0})}}}
      .dump();
}

// A reset locks input through the hub's timer only: no held lock.
MINIGAME_CONTRACT(KvTapSequenceExtended, {.board = KvTapSequenceExtendedBoard(3),
                                          .solve = [](MinigameHarness& h, KvTapSequenceExtended&) {
                                            // The x values are those of O1, O2 and O3, so this is
                                            // the right order. No wait is needed between taps, as
                                            // a right tap does not lock input.
                                            for (float x : {-2.f, 0.f, 2.f}) h.TapAt({x, 0, 0});
                                          }});

// Journal words: "click" and "late" for a member's immediate and delayed event, "free" for its
// reset, "wrong" for the board's onWrong entry, and "complete Members" for the marker's report.
class KvTapSequenceExtendedTest : public NamedPiecesHarness {
 public:
  KvTapSequenceExtendedTest() {
    piecesAt["X"] = {0, 2, 0};
    // Keeps the touched names out of the journal, so it holds event lines only.
    noteTouches = false;
  }
  KvTapSequenceExtended* Board(int resetOn, float clickDelay = 0) {
    board = AuthorComponent<KvTapSequenceExtended>(KvTapSequenceExtendedBoard(resetOn, clickDelay));
    // Tests assert on this null before they use the board.
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Members");
    AddStrayPuzzle();
    const char* names[] = {"O1", "O2", "O3"};
    for (size_t k = 0; k < 3; ++k) {
      auto& m = board->sequence[k];
      // Each listener owns its text through the init capture, because `names` is gone once Board()
      // returns.
      m.onClick.AddListener([this, n = std::string("click ") + names[k]] { journal.push_back(n); });
      m.onClickDelayed.eventToInvoke.AddListener([this, n = std::string("late ") + names[k]] { journal.push_back(n); });
      m.onReset.AddListener([this, n = std::string("free ") + names[k]] { journal.push_back(n); });
    }
    board->onWrong[0].eventToInvoke.AddListener([this] { journal.push_back("wrong"); });
    Step();
    return board;
  }
  void Clear() {
    // X is listed although it is no member: it is part of the scene and would otherwise stay for
    // the next case.
    ClearBoard({"Members", "O1", "O2", "O3", "X"});
    RunFor(1);  // a reset's lock runs out
  }
  std::vector<bool> Clicked() const {
    std::vector<bool> out;
    for (const auto& m : board->sequence) out.push_back(m.clicked);
    return out;
  }

  KvTapSequenceExtended* board = nullptr;
};

// Once an attempt is out of order, the tap that brings the count to `resetOn` fires the reset in
// place of its own click. With resetOn 3, O2 and O1 make the count 2, the repeated O1 and O2 leave
// it there, and O3 makes it 3: the journal shows the frees and "wrong" but no "click O3". With
// resetOn 4 three members can only reach 3, so no reset comes.
TEST_F(KvTapSequenceExtendedTest, AWrongAttemptResetsOnceItsTapCountReachesResetOn) {
  struct Case {
    const char* name;
    int resetOn;
    const char* touches;
    std::vector<std::string> journal;
    std::vector<bool> clicked;
    int count;
    bool locked;  // a reset locked input for a second
  };
  const std::vector<std::string> reset = {"free O1", "free O2", "free O3", "wrong"};
  // Takes `a` by value, so the shared `reset` list stays unchanged for the other cases.
  auto then = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Case> cases = {
      {"in order: the own marker finishes", 3, "O1 O2 O3",
       {"click O1", "late O1", "click O2", "late O2", "click O3", "late O3", "complete Members"},
       {true, true, true}, 3, false},
      {"resetOn 3: two taps out of order are taken, used members are ignored, the third resets", 3, "O2 O1 O1 O2 O3",
       then({"click O2", "late O2", "click O1", "late O1"}, reset), {false, false, false}, 0, true},
      {"resetOn 0: the first tap out of order resets", 0, "O2", reset, {false, false, false}, 0, true},
      {"resetOn 1: the first tap out of order resets", 1, "O1 O3", then({"click O1", "late O1"}, reset),
       {false, false, false}, 0, true},
      {"resetOn above the members: a wrong attempt ends with every member clicked", 4, "O2 O1 O3 O1",
       {"click O2", "late O2", "click O1", "late O1", "click O3", "late O3"}, {true, true, true}, 3, false},
      {"an object that is no member changes nothing", 3, "X O1",
       {"click O1", "late O1"}, {true, false, false}, 1, false},
  };
  // In the cases that reset, the reset comes with the last touch, so no touch falls into the
  // locked second.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Board(c.resetOn), nullptr);
    TapEmpty();
    const int touches = Touches(c.touches);
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(Clicked(), c.clicked);
    EXPECT_EQ(board->count, c.count);
    // Read before time moves on, because the reset's lock lasts only a second.
    EXPECT_EQ(bool(InputLocked()), c.locked);
    RunFor(1);
    EXPECT_TRUE(InputUnlocked());
    EXPECT_FALSE(board->holdsInputLock());
    // The extra press is the one from TapEmpty(): "O1 O3" gives 2 + 1 = 3.
    EXPECT_EQ(stray->presses, touches + 1);
    Clear();
  }
}

TEST_F(KvTapSequenceExtendedTest, OnlyEnableGameStartsAWrongAttemptThatEndedWithoutAReset) {
  // A resetOn of 4 is out of reach for three members, which leaves the board full, wrong and not
  // reset.
  ASSERT_NE(Board(4), nullptr);
  TapEmpty();
  Touches("O3 O2 O1");
  EXPECT_THAT(Clicked(), ElementsAre(true, true, true));
  EXPECT_FALSE(board->correct);
  CallByName(*board, "EnableGame");
  EXPECT_THAT(Clicked(), ElementsAre(false, false, false));
  EXPECT_EQ(board->count, 0);
  EXPECT_TRUE(board->correct);
  // Both indices return to -1, the state before any tap, so the next first tap is not compared
  // with one from the old attempt.
  EXPECT_EQ(board->previousIndex, -1);
  EXPECT_EQ(board->currentIndex, -1);
  TakeJournal();  // EnableGame fires nothing
  CallByName(*board, "DisableGame");
  // A tap while the game is disabled must not mark O1, or the ordered attempt below would start
  // with a used member.
  Touches("O1");
  EXPECT_THAT(Clicked(), ElementsAre(false, false, false));
  CallByName(*board, "EnableGame");
  Touches("O1 O2 O3");
  EXPECT_EQ(Count("complete Members"), 1);
  CallByName(*board, "EnableGame");  // a new attempt of the same play
  Touches("O1 O2 O3");
  EXPECT_EQ(Count("complete Members"), 1);  // reported once per play
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(KvTapSequenceExtendedTest, ItsDelayedEventsPlayOnThePuzzleAndEndWithItsObject) {
  // The half-second delay separates the click from its late event, so the wait can be cut in the
  // middle.
  ASSERT_NE(Board(3, 0.5f), nullptr);
  TapEmpty();
  Touches("O1");
  EXPECT_THAT(TakeJournal(), ElementsAre("click O1"));
  RunFor(0.5);
  EXPECT_THAT(TakeJournal(), ElementsAre("late O1"));
  Touches("O2");
  // Half of the 0.5 second wait has passed when the object goes inactive.
  RunFor(0.25);
  board->gameObject().SetActive(false);
  // A second is longer than the 0.25 left, and the second after reactivation shows that the event
  // neither resumes nor starts over.
  RunFor(1);
  board->gameObject().SetActive(true);
  RunFor(1);
  EXPECT_THAT(journal, ElementsAre("click O2"));  // "late O2" went with the puzzle
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
