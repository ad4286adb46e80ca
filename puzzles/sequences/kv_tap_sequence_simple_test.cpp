/*
 * Plays the simple tap sequence through simulated input and checks both its event journal and the
 * input lock around each judgement. Board() authors three entries and one decoy and notes their
 * events under short names; Touches() taps pieces by name and waits out each judgement, while
 * TapAt() and PressAt() leave it pending so a test can look inside the wait. A stray puzzle counts
 * presses and releases, which shows what input got through. The cases cover winning and losing
 * orders, a judgement cut by deactivation, and closed boards.
 */
#include "puzzles/sequences/kv_tap_sequence_simple.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/input/mobile_controller.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/sequences/sequence_testing.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::kFrame;

// O1, O2, O3 in a row (x -2, 0, 2) and the decoy "D" above them, each a 1 x 1 box; the entries
// in that order, the decoy a clickable.
std::string KvTapSequenceSimpleBoard(bool resetOnFirstWrong, float winCheckDelay) {
  // The decoy is left out of `sequence`, so a tap on it reaches the board only through
  // `clickables`.
  return Json{{"objects",
               {{{"name", "Simple"},
                 {"components",
                  {{{"type", "KvTapSequenceSimple"},
                    {"fields",
                     {{"resetOnFirstWrong", resetOnFirstWrong},
                      {"winCheckDelay", winCheckDelay},
                      {"sequence",
                       {{{"sequenceObj", GridBoard::Ref("o1")}},
                        {{"sequenceObj", GridBoard::Ref("o2")}},
                        {{"sequenceObj", GridBoard::Ref("o3")}}}},
                      {"clickables", {{{"obj", GridBoard::Ref("d")}}}}}}}}}},
                BoxObject("o1", "O1", {-2, 0, 0}), BoxObject("o2", "O2", {0, 0, 0}), BoxObject("o3", "O3", {2, 0, 0}),
                BoxObject("d", "D", {0, 2, 0})}}}
      .dump();
}

// The judgement waits a quarter second under the lock: a tap on the next free entry holds it.
MINIGAME_CONTRACT(KvTapSequenceSimple,
                  {.board = KvTapSequenceSimpleBoard(false, 0.25f),
                   .solve = [](MinigameHarness& h, KvTapSequenceSimple&) {
                     for (float x : {-2.f, 0.f, 2.f}) {
                       h.TapAt({x, 0, 0});
                       // The next tap would be lost under the lock, so each judgement is waited
                       // out, with one frame to spare.
                       h.RunFor(0.25 + kFrame);
                     }
                   },
                   .lock = [](MinigameHarness& h, KvTapSequenceSimple& b) {
                     const float x[] = {-2, 0, 2};
                     // An entry that is already used would be no tap and take no lock, so the
                     // first free one is looked up. After one tap it returns with the judgement
                     // still pending, which is what holds the lock.
                     for (size_t k = 0; k < b.sequence.size(); ++k)
                       if (!b.sequence[k].isActive) {
                         h.TapAt({x[k], 0, 0});
                         return;
                       }
                   }});

class KvTapSequenceSimpleTest : public NamedPiecesHarness {
 public:
  KvTapSequenceSimpleTest() {
    piecesAt["D"] = {0, 2, 0};
    // Leaves the touched names out of the journal, so the expected lists hold events only.
    noteTouches = false;
  }
  // `winCheckDelay` 0 judges a tap without a wait; tests that look at the lock pass a delay.
  KvTapSequenceSimple* Board(bool resetOnFirstWrong = false, float winCheckDelay = 0) {
    board = AuthorComponent<KvTapSequenceSimple>(KvTapSequenceSimpleBoard(resetOnFirstWrong, winCheckDelay));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Simple");
    AddStrayPuzzle();
    // Same order as the entries, so names[k] labels sequence[k].
    const char* names[] = {"O1", "O2", "O3"};
    for (size_t k = 0; k < 3; ++k) {
      Note(board->sequence[k].onTap, std::string("tap ") + names[k]);
      Note(board->sequence[k].onReset, std::string("free ") + names[k]);
    }
    Note(board->clickables[0].onTap, "tap D");
    Note(board->onReset, "reset");
    Note(board->onFinish, "finish");
    Step();
    return board;
  }
  void Clear() { ClearBoard({"Simple", "O1", "O2", "O3", "D"}); }
  // Each tap with its judgement.
  int Touches(const std::string& names) { return NamedPiecesHarness::Touches(names, board->winCheckDelay + kFrame); }

  KvTapSequenceSimple* board = nullptr;
};

// A tap is right when its entry index equals its place in the attempt. In "O2 O1 O3" the indices
// 1, 0, 2 meet places 0, 1, 2: the last one matches, but `canWin` is already lost, so the third
// tap resets. In "O1 D O2" the decoy uses up place 1, which puts O2, entry 1, at place 2. With
// resetOnFirstWrong the reset frees O1 at once, so it can be tapped again.
TEST_F(KvTapSequenceSimpleTest, AWrongTapLosesTheAttemptAtItsEndOrAtOnceWithResetOnFirstWrong) {
  struct Case {
    const char* name;
    bool resetOnFirstWrong;
    const char* touches;
    std::vector<std::string> journal;
    int currentTap;
    bool canTap;
  };
  const std::vector<Case> cases = {
      {"in order: onFinish, then the own marker", false, "O1 O2 O3",
       {"tap O1", "tap O2", "tap O3", "finish", "complete Simple"}, 2, false},
      {"every tap is taken, and the third resets instead of winning", false, "O2 O1 O3",
       {"tap O2", "tap O1", "tap O3", "free O1", "free O2", "free O3", "reset"}, -1, true},
      {"a decoy counts as one of the taps", false, "O1 D O2",
       {"tap O1", "tap D", "tap O2", "free O1", "free O2", "free O3", "reset"}, -1, true},
      {"an object with no free entry is no tap", false, "O1 O1 O2 O3",
       {"tap O1", "tap O2", "tap O3", "finish", "complete Simple"}, 2, false},
      {"at the first wrong tap", true, "O2", {"tap O2", "free O1", "free O2", "free O3", "reset"}, -1, true},
      {"a decoy at the first wrong tap", true, "O1 D O1 O2 O3",
       {"tap O1", "tap D", "free O1", "free O2", "free O3", "reset", "tap O1", "tap O2", "tap O3", "finish",
        "complete Simple"}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Board(c.resetOnFirstWrong, 0.25f), nullptr);
    TapEmpty();
    const int touches = Touches(c.touches);
    EXPECT_EQ(journal, c.journal);
    // A win leaves the index of the last tap, 2; a reset goes back to -1.
    EXPECT_EQ(board->currentTap, c.currentTap);
    EXPECT_EQ(board->canTap, c.canTap);
    // Holds in each case, since an attempt ends either won without a wrong tap or in a reset that
    // restores the flag.
    EXPECT_TRUE(board->canWin);
    EXPECT_TRUE(InputUnlocked());
    // No touch is swallowed by a lock, as Touches() waits for it to lift; the one on top is
    // TapEmpty().
    EXPECT_EQ(stray->presses, touches + 1);
    Clear();
  }
}

TEST_F(KvTapSequenceSimpleTest, ATapLocksInputUntilItsJudgementWithTheFingerLiftedAtOnce) {
  ASSERT_NE(Board(false, 0.5f), nullptr);
  TapEmpty();
  // PressAt() sends no release, unlike TapAt(), so any release seen now comes from the lock.
  PressAt({-2, 0, 0});  // and the finger stays down
  EXPECT_TRUE(InputLocked());
  // The finger state belongs to the concrete touch reader, hence the cast.
  auto* reader = dynamic_cast<MobileController*>(input->controller.get());
  ASSERT_NE(reader, nullptr);
  EXPECT_FALSE(reader->fingerPressed);  // the lock lifted it
  // One release from TapEmpty() and one from the lock lifting the held finger.
  EXPECT_EQ(stray->releases, 2);
  EXPECT_THAT(TakeJournal(), ElementsAre("tap O1"));
  EXPECT_FALSE(board->canTap);
  // One frame short of the delay the lock must still hold; two frames later it must be gone.
  // Together they pin the judgement to its time.
  RunFor(0.5 - kFrame);
  EXPECT_TRUE(InputLocked());
  RunFor(2 * kFrame);
  EXPECT_TRUE(InputUnlocked());  // the finger is still down as the lock lifts
  EXPECT_TRUE(board->canTap);
  ReleaseTouch();  // no tap of its own
  RunFrames(2);
  EXPECT_EQ(board->currentTap, 0);
  // TapEmpty() and the press on O1. A held finger that counted again when the lock lifted would
  // make it 3.
  EXPECT_EQ(stray->presses, 2);
  Touches("O2 O3");
  EXPECT_THAT(journal, ElementsAre("tap O2", "tap O3", "finish", "complete Simple"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(KvTapSequenceSimpleTest, AJudgementCutByTheZoneClosingRunsAgainAtTheNextOpening) {
  ASSERT_NE(Board(false, 0.5f), nullptr);
  TapEmpty();
  Touches("O1 O2");
  // TapAt() does not wait, so the winning tap is still unjudged when the object is switched off.
  TapAt({2, 0, 0});
  RunFor(0.25);
  board->gameObject().SetActive(false);
  EXPECT_TRUE(InputUnlocked());  // given back at once
  // No "finish" yet: the verdict was cut at half its delay.
  EXPECT_THAT(journal, ElementsAre("tap O1", "tap O2", "tap O3"));
  board->gameObject().SetActive(true);
  EXPECT_TRUE(InputLocked());  // the last tap is judged again
  // The restarted judgement waits its whole delay again, not the 0.25 seconds that were left.
  RunFor(0.5 + kFrame);
  // "tap O3" appears once, because only the judgement is repeated and not the tap's own events.
  EXPECT_THAT(journal, ElementsAre("tap O1", "tap O2", "tap O3", "finish", "complete Simple"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_FALSE(board->holdsInputLock());
}

TEST_F(KvTapSequenceSimpleTest, PressesAreTakenOnlyWhileOpen) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  // A closed board drops the press before it is counted, so neither the entry nor the decoy leaves
  // a trace.
  board->SetCanPlay(false);
  Touches("O1 D");
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(board->currentTap, -1);
  board->SetCanPlay(true);
  marker->isActive = false;
  CallByName(*board, "FinishMinigame", {true});  // no active minigame: nothing
  EXPECT_THAT(journal, IsEmpty());
  // The same call now goes through, which shows that the inactive marker alone held it back.
  marker->isActive = true;
  CallByName(*board, "FinishMinigame", {true});
  EXPECT_THAT(TakeJournal(), ElementsAre("finish", "complete Simple"));
  Touches("O1 O2 O3");  // a win of a finished play reports nothing
  EXPECT_THAT(journal, ElementsAre("tap O1", "tap O2", "tap O3"));
  // The winning branch leaves taps closed even though there was nothing left to report.
  EXPECT_FALSE(board->canTap);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
