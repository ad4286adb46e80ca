/*
 * Checks a tap sequence whose objects call Tap on the board themselves, from the first touch to
 * the finish or restart. A TapLayout is turned into scene JSON, Board() notes the events of each
 * entry and tap number, and the tests compare the resulting journal with `currentTap`, `canTap`
 * and the used flags. Touched names are journalled too, so an expected list reads as each touch
 * followed by what it caused. The cases cover where a wrong tap restarts, when a tap is judged,
 * which minigame a win completes, and what survives a deactivation.
 */
#include "puzzles/sequences/kv_tap_sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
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

// Settings for one board; the defaults give an in-order board of three that judges at once. Tests
// name only the fields they change.
struct TapLayout {
  std::vector<std::string> order = {"O1", "O2", "O3"};  // the entries' objects
  // At -1 nothing is locked in, and a wrong tap restarts the whole attempt.
  int lockRestartOn = -1;
  float winCheckDelay = 0;
  bool finishMG = false;
};

// O1, O2, O3 in a row (x -2, 0, 2) and "X" above them, each a 1 x 1 box whose tap calls Tap with
// itself; the entries in `order`, and one tap-number entry per entry.
std::string KvTapSequenceBoard(const TapLayout& l) {
  // Maps names in `order` to scene ids; at() throws on a name that is not listed, so a misspelt
  // layout fails at once.
  static const std::map<std::string, std::string> ids{{"O1", "o1"}, {"O2", "o2"}, {"O3", "o3"}, {"X", "x"}};
  Json entries = Json::array(), events = Json::array();
  // Entry k and tap number k are added together, which keeps both lists the same length. Board()
  // relies on that when it indexes them with one k.
  for (size_t k = 0; k < l.order.size(); ++k) {
    entries.push_back({{"sequenceObj", GridBoard::Ref(ids.at(l.order[k]))}});
    // `tapNumber` counts from 0, like `currentTap`.
    events.push_back({{"tapNumber", k}});
  }
  // X is wired to Tap as well but stands in no entry unless a layout names it, which gives the
  // tests an object that is wrong at any point.
  return Json{{"objects",
               {{{"name", "Taps"},
                 {"components",
                  {{{"type", "KvTapSequence"},
                    {"id", "taps"},
                    {"fields",
                     {{"finishMG", l.finishMG},
                      {"winCheckDelay", l.winCheckDelay},
                      {"lockRestartOn", l.lockRestartOn},
                      {"sequence", entries},
                      {"events", events}}}}}}},
                WiredObject("o1", "O1", {-2, 0, 0}, "taps", "Tap"),
                WiredObject("o2", "O2", {0, 0, 0}, "taps", "Tap"),
                WiredObject("o3", "O3", {2, 0, 0}, "taps", "Tap"),
                WiredObject("x", "X", {0, 2, 0}, "taps", "Tap")}}}
      .dump();
}

MINIGAME_CONTRACT(KvTapSequence, {.board = KvTapSequenceBoard({.winCheckDelay = 0.25f}),
                                  .solve = [](MinigameHarness& h, KvTapSequence&) {
                                    for (float x : {-2.f, 0.f, 2.f}) {
                                      h.TapAt({x, 0, 0});
                                      // A tap made while the last one waits is ignored, so the
                                      // solution lets each judgement finish first.
                                      h.RunFor(0.25 + kFrame);
                                    }
                                  }});

class KvTapSequenceTest : public NamedPiecesHarness {
 public:
  // `noteTouches` is left alone here, so Touches() also writes the name of each touched object.
  KvTapSequenceTest() { piecesAt["X"] = {0, 2, 0}; }
  KvTapSequence* Board(const TapLayout& l) {
    board = AuthorComponent<KvTapSequence>(KvTapSequenceBoard(l));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Taps");
    AddStrayPuzzle();
    // Names follow the layout's order, so two entries for O1 both log "tap O1"; the number after
    // "right" tells them apart.
    for (size_t k = 0; k < board->sequence.size(); ++k) {
      Note(board->sequence[k].onTap, "tap " + l.order[k]);
      Note(board->sequence[k].onReset, "free " + l.order[k]);
      // "right k" is the verdict on tap k, and "undo k" is the same tap number being taken back.
      Note(board->events[k].onCorrect, "right " + std::to_string(k));
      Note(board->events[k].onWrong, "undo " + std::to_string(k));
    }
    Note(board->onReset, "reset");
    Step();
    return board;
  }
  void Clear() { ClearBoard({"Taps", "O1", "O2", "O3", "X"}); }
  // Each tap with its judgement.
  int Touches(const std::string& names) { return NamedPiecesHarness::Touches(names, board->winCheckDelay); }
  // One flag per entry, in entry order: true while the entry is taken by a tap.
  std::vector<bool> Used() const {
    std::vector<bool> out;
    for (const auto& s : board->sequence) out.push_back(s.isActive);
    return out;
  }

  KvTapSequence* board = nullptr;
};

// A wrong tap keeps the entries below `lockRestartOn` only if the attempt had got that far. With
// the lock at 2, "O1 O2 O1" fails on the third tap: the first two stay, and only O3 is freed. "O1
// O3" fails on the second, before the lock, so tap 0 is undone and all three are freed. With the
// lock at 1 the same two taps keep O1 and free O2 and O3.
TEST_F(KvTapSequenceTest, AWrongTapRestartsAtTheLockedIndexOnceTheAttemptReachedIt) {
  struct Case {
    const char* name;
    TapLayout layout;
    const char* touches;
    std::vector<std::string> journal;
    int currentTap;
    std::vector<bool> used;
  };
  const TapLayout lockedAt2{.lockRestartOn = 2}, lockedAt1{.lockRestartOn = 1}, unlocked;
  // The wrong tap itself gets no "undo", since only taps judged right are taken back. An object
  // without a free entry has no "tap" line either, as in "O1 O2 O1".
  const std::vector<Case> cases = {
      {"in order: the last right tap finishes", unlocked, "O1 O2 O3",
       {"O1", "tap O1", "right 0", "O2", "tap O2", "right 1", "O3", "tap O3", "right 2", "complete Taps"}, 2,
       {true, true, true}},
      {"a wrong third tap keeps the two locked in; the next must be O3", lockedAt2, "O1 O2 O1 O3",
       {"O1", "tap O1", "right 0", "O2", "tap O2", "right 1", "O1", "free O3", "reset",
        "O3", "tap O3", "right 2", "complete Taps"}, 2, {true, true, true}},
      {"a wrong second tap restarts at 0, undoes the first and frees every entry", lockedAt2, "O1 O3",
       {"O1", "tap O1", "right 0", "O3", "tap O3", "undo 0", "free O1", "free O2", "free O3", "reset"}, -1,
       {false, false, false}},
      {"locked at 1: a wrong second tap keeps the first", lockedAt1, "O1 O3 O2 O3",
       {"O1", "tap O1", "right 0", "O3", "tap O3", "free O2", "free O3", "reset",
        "O2", "tap O2", "right 1", "O3", "tap O3", "right 2", "complete Taps"}, 2, {true, true, true}},
      {"without a lock a used object resets everything, latest undone first", unlocked, "O1 O2 O1",
       {"O1", "tap O1", "right 0", "O2", "tap O2", "right 1", "O1", "undo 1", "undo 0",
        "free O1", "free O2", "free O3", "reset"}, -1, {false, false, false}},
      {"an object in no entry resets", lockedAt2, "O1 X",
       {"O1", "tap O1", "right 0", "X", "undo 0", "free O1", "free O2", "free O3", "reset"}, -1,
       {false, false, false}},
      {"an object of two entries takes the first free one", {.order = {"O1", "O2", "O1"}}, "O1 O2 O1",
       {"O1", "tap O1", "right 0", "O2", "tap O2", "right 1", "O1", "tap O1", "right 2", "complete Taps"}, 2,
       {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Board(c.layout), nullptr);
    TapEmpty();
    const int touches = Touches(c.touches);
    EXPECT_EQ(journal, c.journal);
    // -1 after a full restart, otherwise the last index, 2.
    EXPECT_EQ(board->currentTap, c.currentTap);
    EXPECT_EQ(Used(), c.used);
    EXPECT_EQ(board->canTap, Count("complete Taps") == 0);  // closed for good after a win
    EXPECT_TRUE(InputUnlocked());
    // Wrong and ignored touches count here as well, because this board does not lock input; the
    // extra one is TapEmpty().
    EXPECT_EQ(stray->presses, touches + 1);
    Clear();
  }
}

TEST_F(KvTapSequenceTest, ATapIsJudgedAfterItsDelayExceptOneWithNoFreeEntry) {
  ASSERT_NE(Board({.winCheckDelay = 0.5f}), nullptr);
  TapEmpty();
  // TapAt() does not write the touched name, so it is added by hand.
  journal.push_back("O1");
  TapAt({-2, 0, 0});
  TapAt({0, 0, 0});  // ignored: O1 waits for its judgement
  // Together with the frames the two taps took, this is still inside the 0.5 second wait.
  RunFor(0.5 - 3 * kFrame);
  // No "tap O2": the second tap was dropped, not queued.
  EXPECT_THAT(TakeJournal(), ElementsAre("O1", "tap O1"));
  EXPECT_FALSE(board->canTap);
  // Ends one frame under the delay by this clock, and the frames spent on the taps carry it past.
  RunFor(2 * kFrame);
  EXPECT_THAT(TakeJournal(), ElementsAre("right 0"));
  EXPECT_TRUE(board->canTap);
  TapAt({0, 2, 0});  // X has no entry: the reset comes with the tap
  // Tap 0 had been judged right, so it is undone before the entries are freed.
  EXPECT_THAT(TakeJournal(), ElementsAre("undo 0", "free O1", "free O2", "free O3", "reset"));
  EXPECT_TRUE(board->canTap);
  EXPECT_TRUE(InputUnlocked());  // the judgement never touches the input lock
  // TapEmpty(), O1, the ignored O2 and X. The ignored tap still reached the other puzzle, as input
  // stayed open.
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(KvTapSequenceTest, WithFinishMGTheWinFinishesWhateverMinigameIsCurrent) {
  for (bool finishMG : {true, false}) {
    SCOPED_TRACE(finishMG ? "finishMG" : "own marker");
    ASSERT_NE(Board({.finishMG = finishMG}), nullptr);
    // Added after the board's own marker, so the current minigame and the board's minigame are two
    // different ones.
    AddMarker(Create("Other"), "Other");  // another minigame became current
    TapEmpty();
    Touches("O1 O2 O3");
    // With `finishMG` the report goes to the current minigame, and without it to the marker on the
    // board's object; in neither case to both.
    EXPECT_EQ(Count("complete Other"), finishMG ? 1 : 0);
    EXPECT_EQ(Count("complete Taps"), finishMG ? 0 : 1);
    EXPECT_FALSE(board->canTap);
    EXPECT_TRUE(InputUnlocked());
    // Clear() names only the board's pieces, so the other marker has to be removed here before the
    // next round.
    scene().DestroyImmediate(scene().Find("Other"));
    Clear();
  }
  // With none current, the host's error and no report.
  ASSERT_NE(Board({.finishMG = true}), nullptr);
  // Leaves `finishMG` with no minigame to finish.
  host->currentMinigame.reset();
  TapEmpty();
  Touches("O1 O2 O3");
  EXPECT_EQ(log.Count(MinigameController::kNoCurrentMinigame), 1);
  EXPECT_EQ(Count("complete Taps"), 0);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(KvTapSequenceTest, ItsListsRunOnTheSharedRunnerAndACutJudgementRunsAgainAtTheNextOpening) {
  ASSERT_NE(Board({.winCheckDelay = 0.5f}), nullptr);
  // The delay sits on the event list and not on the judgement, so the two waits can be told apart
  // once the object goes inactive.
  board->sequence[0].onTap.events[0].delayTime = 0.5f;  // "tap O1" half a second after the tap
  TapEmpty();
  TapAt({-2, 0, 0});
  RunFor(0.25);
  board->gameObject().SetActive(false);  // the zone closes while the tap waits
  // Now 0.75 seconds after the tap, both half-second waits would be over, yet only the list's
  // event has fired.
  RunFor(0.5);
  EXPECT_THAT(TakeJournal(), ElementsAre("tap O1"));  // the runner's list went on
  // Still closed: the tap is not judged yet, so a second one must not slip in.
  EXPECT_FALSE(board->canTap);
  board->gameObject().SetActive(true);
  // Counted from the reactivation. Had the wait gone on from 0.25 seconds, "right 0" would already
  // be here.
  RunFor(0.5 - kFrame);
  EXPECT_THAT(journal, IsEmpty());  // the judgement waits its delay again
  RunFor(2 * kFrame);
  EXPECT_THAT(TakeJournal(), ElementsAre("right 0"));
  EXPECT_TRUE(board->canTap);
  CallByName(*board, "DisableGame");
  TapAt({0, 0, 0});
  // Still the index of O1: the tap on O2 while disabled was not counted.
  EXPECT_EQ(board->currentTap, 0);
  CallByName(*board, "EnableGame");
  TapAt({0, 0, 0});
  RunFor(0.5 + kFrame);
  // The second tap on O2 is taken as tap 1, so disabling and enabling the game kept the progress
  // made with O1.
  EXPECT_THAT(journal, ElementsAre("tap O2", "right 1"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(KvTapSequenceTest, TapsAreIgnoredWhileClosedOrItsObjectIsInactive) {
  ASSERT_NE(Board({}), nullptr);
  TapEmpty();
  CallByName(*board, "DisableGame");
  Touches("O1");
  EXPECT_EQ(board->currentTap, -1);
  // Reopened first, so that the inactive object is the only thing left that can stop the next tap.
  board->SetCanPlay(true);
  board->gameObject().SetActive(false);
  // Calls Tap directly, so the check does not depend on how a touch would reach an inactive board.
  CallByName(*board, "Tap", {engine::Value::FromObject(scene().Find("O1"))});
  EXPECT_EQ(board->currentTap, -1);
  EXPECT_EQ(log.ErrorCount(), 0);
  board->gameObject().SetActive(true);
  CallByName(*board, "FinishMinigame", {true});  // the finish hook has no list: its yellow line
  EXPECT_EQ(log.Count(MinigameController::kNoFinishEvents), 1);
  // The completion is reported even though there was no event list to run.
  EXPECT_EQ(Count("complete Taps"), 1);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
