#include "puzzles/timing/kv_stopwatch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/timing/timing_test_support.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct StopwatchTarget {
  int seconds, tenths;
  int secondDigits = -1;  // digit objects of the seconds place; seconds + 2 when -1
};

// Stopwatch i: its button "Button<i>" at (4i - 3, -2) with a box collider, its digit objects
// "S<i>_<v>" under "Seconds<i>" and "T<i>_<v>" under "Tenths<i>" (no colliders). One wait for
// both the wrong-stop lock and the hold past the target.
std::string StopwatchBoard(const std::vector<StopwatchTarget>& targets, float incorrectWait = 0.5f,
                           float finishedCountWait = 0.5f) {
  Json objects = Json::array(), watches = Json::array();
  for (size_t i = 0; i < targets.size(); ++i) {
    const std::string n = std::to_string(i);
    const StopwatchTarget& t = targets[i];
    const int secondDigits = t.secondDigits >= 0 ? t.secondDigits : t.seconds + 2;
    Json seconds = Json::array(), tenths = Json::array(), secondRefs = Json::array(), tenthRefs = Json::array();
    for (int v = 0; v < secondDigits; ++v) {
      seconds.push_back({{"id", "s" + n + "_" + std::to_string(v)}, {"name", "S" + n + "_" + std::to_string(v)}});
      secondRefs.push_back(GridBoard::Ref("s" + n + "_" + std::to_string(v)));
    }
    for (int v = 0; v < 10; ++v) {
      tenths.push_back({{"id", "t" + n + "_" + std::to_string(v)}, {"name", "T" + n + "_" + std::to_string(v)}});
      tenthRefs.push_back(GridBoard::Ref("t" + n + "_" + std::to_string(v)));
    }
    objects.push_back({{"name", "Seconds" + n}, {"children", seconds}});
    objects.push_back({{"name", "Tenths" + n}, {"children", tenths}});
    objects.push_back({{"id", "button" + n},
                       {"name", "Button" + n},
                       {"position", {4.0f * float(i) - 3, -2, 0}},
                       {"components", Json::array({{{"type", "BoxCollider2D"}}})}});
    watches.push_back({{"seconds", secondRefs},
                       {"tenths", tenthRefs},
                       {"correctSeconds", t.seconds},
                       {"correctTenths", t.tenths},
                       {"startStopButton", GridBoard::Ref("button" + n)}});
  }
  objects.push_back({{"name", "Stopwatches"},
                     {"components", Json::array({{{"type", "KvStopwatch"},
                                                  {"fields",
                                                   {{"canPlay", true},
                                                    {"incorrectWait", incorrectWait},
                                                    {"finishedCountWait", finishedCountWait},
                                                    {"stopwatch", watches}}}}})}});
  return Json{{"objects", objects}}.dump();
}

// A target of 0.0: started and stopped at once.
MINIGAME_CONTRACT(KvStopwatch, {.board = StopwatchBoard({{0, 0}}), .solve = [](MinigameHarness& h, KvStopwatch&) {
                                  h.TapAt({-3, -2, 0});
                                  h.TapAt({-3, -2, 0});
                                }});

class StopwatchTest : public MinigameHarness {
 public:
  KvStopwatch* Board(const std::vector<StopwatchTarget>& targets) {
    board = AuthorComponent<KvStopwatch>(StopwatchBoard(targets));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Stopwatch");
    AddStrayPuzzle();
    Note(board->allCompleted, "allCompleted");
    for (size_t i = 0; i < board->stopwatch.size(); ++i) {
      KvStopwatch::Stopwatch& w = board->stopwatch[i];
      const std::string n = std::to_string(i);
      Note(w.onButtonClick, "button " + n);
      Note(w.onStart, "start " + n);
      Note(w.onCorrect, "correct " + n);
      Note(w.onIncorrect, "incorrect " + n);
      Note(w.onCountFinishNoClick, "ran out " + n);
    }
    Step();  // Start: every watch shows its target
    return board;
  }
  void Clear() {
    for (auto* root : std::vector<engine::SceneObject*>(scene().roots().begin(), scene().roots().end()))
      if (root->name().rfind("Seconds", 0) == 0 || root->name().rfind("Tenths", 0) == 0 ||
          root->name().rfind("Button", 0) == 0 || root->name() == "Stopwatches" || root->name() == "Stray puzzle")
        scene().DestroyImmediate(root);
    journal.clear();
    log.Clear();
  }
  // What watch i shows, "s.t", with "-" for a place that shows nothing.
  std::string Shown(int i) {
    const std::string n = std::to_string(i);
    std::string s = ActiveChildren(scene(), "Seconds" + n), t = ActiveChildren(scene(), "Tenths" + n);
    const auto digit = [&](const std::string& names, const std::string& prefix) {
      return names.empty() ? std::string("-") : names.substr(prefix.size());
    };
    return digit(s, "S" + n + "_") + "." + digit(t, "T" + n + "_");
  }
  static engine::Vector3 ButtonAt(int i) { return {4.0f * float(i) - 3, -2, 0}; }
  // The press of watch i's button, and its release a frame later.
  void TapButton(int i) { TapAt(ButtonAt(i)); }

  KvStopwatch* board = nullptr;
};

// Tenths count frame time from the start press: a stop pressed m frames (of 1/64 s) after it
// reads m / 64 s to the tenth below. Only the target itself is right.
TEST_F(StopwatchTest, OnlyAStopOnTheTargetIsRight) {
  struct Case {
    int framesAfterStart;
    const char* reads;
    bool right;
  };
  const Case cases[] = {{154, "2.4", false}, {159, "2.4", false}, {160, "2.5", true},
                        {166, "2.5", true},  {167, "2.6", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framesAfterStart);
    ASSERT_NE(Board({{2, 5}}), nullptr);
    EXPECT_EQ(Shown(0), "2.5");  // the target, at rest
    TapEmpty();
    TapButton(0);                       // frame 0: pressed, frame 1: released
    EXPECT_EQ(Shown(0), "0.0");
    RunFrames(c.framesAfterStart - 2);  // the stop press comes in the next frame
    PressAt(ButtonAt(0));
    EXPECT_EQ(Shown(0), c.reads);
    EXPECT_FALSE(board->stopwatch[0].isCounting);
    ReleaseTouch();
    RunFor(1);
    if (c.right) {
      EXPECT_THAT(TakeJournal(), ElementsAre("button 0", "start 0", "button 0", "correct 0", "allCompleted",
                                             "complete Stopwatch"));
      EXPECT_EQ(log.Count(KvStopwatch::kAllFinishedLog), 1);
      EXPECT_EQ(Shown(0), "2.5");  // the stopped time stays
      EXPECT_FALSE(board->canClick);
      TapButton(0);  // solved: no press is taken
      EXPECT_THAT(TakeJournal(), IsEmpty());
    } else {
      // The lock ended after 0.5 s: the watch rests again and takes presses.
      EXPECT_THAT(TakeJournal(), ElementsAre("button 0", "start 0", "button 0", "incorrect 0"));
      EXPECT_EQ(Shown(0), "2.5");
      EXPECT_EQ(board->stopwatch[0].currentSeconds, 0);
      EXPECT_EQ(board->stopwatch[0].currentTenths, 0);
      EXPECT_TRUE(board->canClick);
      EXPECT_FALSE(board->finished());
    }
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, 3 + (c.right ? 1 : 0));
    Clear();
  }
}

TEST_F(StopwatchTest, AWatchLeftAloneHoldsTargetPlusOneThenRestsWithoutALock) {
  ASSERT_NE(Board({{2, 5}}), nullptr);
  TapEmpty();
  PressAt(ButtonAt(0));  // frame 0
  ReleaseTouch();
  RunFrames(221);  // frame 222: 223 frame times counted, 3.48 s
  EXPECT_EQ(Shown(0), "3.4");
  Step();  // 3.5 s
  EXPECT_EQ(Shown(0), "3.5");
  // It holds 3.5 for the 0.5 s wait: the wait resumes 32 frames later.
  RunFrames(31);
  EXPECT_EQ(Shown(0), "3.5");
  EXPECT_TRUE(board->stopwatch[0].isCounting);
  EXPECT_THAT(TakeJournal(), ElementsAre("button 0", "start 0"));
  Step();
  EXPECT_EQ(Shown(0), "2.5");
  EXPECT_FALSE(board->stopwatch[0].isCounting);
  EXPECT_THAT(TakeJournal(), ElementsAre("ran out 0"));
  EXPECT_TRUE(board->canClick);  // running past is no wrong answer

  // It starts again from 0.0, and a stop on the target is still right.
  TapButton(0);
  RunFrames(158);
  TapButton(0);
  EXPECT_THAT(TakeJournal(), ElementsAre("button 0", "start 0", "button 0", "correct 0", "allCompleted",
                                         "complete Stopwatch"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(StopwatchTest, AWrongStopLocksEveryWatchWhileTheOthersCountOn) {
  ASSERT_NE(Board({{2, 5}, {2, 0}}), nullptr);
  TapEmpty();
  TapButton(1);  // watch 1 counts from frame 0
  TapButton(0);  // and watch 0 from frame 2
  RunFrames(32);
  TapButton(0);  // frame 36, 34 frames of watch 0: 0.5, wrong
  EXPECT_FALSE(board->canClick);
  EXPECT_EQ(Shown(0), "0.5");
  TapButton(1);  // locked: not even its button list fires, and it keeps counting
  EXPECT_TRUE(board->stopwatch[1].isCounting);
  EXPECT_THAT(TakeJournal(), ElementsAre("button 1", "start 1", "button 0", "start 0", "button 0"));
  RunFor(0.5);
  EXPECT_THAT(TakeJournal(), ElementsAre("incorrect 0"));
  EXPECT_EQ(Shown(0), "2.5");
  EXPECT_EQ(Shown(1), "1.1");  // frame 71: 72 frames counted
  // Watch 1 stops on its target (frame 132); a press on the done watch does nothing.
  RunFrames(60);
  TapButton(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("button 1", "correct 1"));
  EXPECT_EQ(Shown(1), "2.0");
  TapButton(1);
  EXPECT_THAT(TakeJournal(), IsEmpty());
  EXPECT_FALSE(board->finished());
  EXPECT_TRUE(board->canClick);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 7);
}

TEST_F(StopwatchTest, AShortSecondsArrayShowsNothingPastItsEndAndLogsOnce) {
  // 2.5 runs to 3.5, but the seconds place has digit objects for 0 to 2 only.
  ASSERT_NE(Board({{2, 5, 3}}), nullptr);
  EXPECT_EQ(log.Count("KV: Stopwatch 0 of Stopwatches needs 4 digit objects for its seconds, has 3; values past "
                      "the end show nothing"),
            1);
  TapEmpty();
  TapButton(0);
  RunFor(3.5);
  EXPECT_EQ(Shown(0), "-.5");
  RunFor(0.5);
  EXPECT_EQ(Shown(0), "2.5");
  EXPECT_THAT(TakeJournal(), ElementsAre("button 0", "start 0", "ran out 0"));
  EXPECT_EQ(log.Count("KV: Stopwatch 0 of Stopwatches needs 4 digit objects for its seconds, has 3; values past "
                      "the end show nothing"),
            1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(StopwatchTest, ABoardDeactivatedMidCountOrMidLockIsBackAtRest) {
  ASSERT_NE(Board({{2, 5}, {1, 0}}), nullptr);
  TapEmpty();
  TapButton(0);
  TapButton(1);
  RunFrames(10);
  TapButton(1);  // wrong: the lock runs
  ASSERT_FALSE(board->canClick);
  board->gameObject().SetActive(false);
  board->gameObject().SetActive(true);
  EXPECT_TRUE(board->canClick);
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(board->stopwatch[size_t(i)].isCounting);
    EXPECT_EQ(board->stopwatch[size_t(i)].currentTenths, 0);
  }
  EXPECT_EQ(Shown(0), "2.5");
  EXPECT_EQ(Shown(1), "1.0");
  RunFor(1);
  EXPECT_EQ(Shown(0), "2.5");  // no count runs on
  TakeJournal();
  TapButton(0);
  EXPECT_THAT(TakeJournal(), ElementsAre("button 0", "start 0"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 5);
}

}  // namespace
}  // namespace minigame_testing
