/*
 * Checks the position-based sequence puzzle by touching named pieces on an authored board and
 * comparing the journal. The journal holds each touch followed by what it fired, so order is
 * tested as well as outcome, while `heard` collects announced reaction ids separately. One table
 * covers the judging rules of both modes; the other tests cover what a table cannot show, such as
 * the late clear, the ways a touch can arrive, deactivation, input locks and a forced finish. A
 * stray puzzle counts presses to prove that they were delivered.
 */
#include "puzzles/sequences/kv_sequence_extended.h"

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
using ExtendedMode = KvSequence_Extended::CheckSequence;

// The defaults describe the plain case, three pieces in order judged at each click, so a test
// names only what it changes.
struct ExtendedLayout {
  ExtendedMode mode = ExtendedMode::OnCLICK;
  bool repeats = false;
  // The allowed positions of O1, O2, O3.
  std::vector<std::vector<int>> positions = {{0}, {1}, {2}};
  bool useTasks = false;
  bool canPlay = true;
  // The onWrong entry: its delay, and a reaction it announces.
  float wrongDelay = 0;
};

// O1, O2, O3 in a row (x -2, 0, 2) and the decoy "D" above them, each a 1 x 1 box; the puzzle
// reads the presses itself. Every entry has its feedback event; onWrong and onFinish one entry
// each; onClick one entry announcing "clicked". O1 and D are also wired to SequenceCheck by
// their own tap (a Button), for the wiring path with useTasks.
std::string KvSequenceExtendedBoard(const ExtendedLayout& l) {
  // Entries pair piece i with `positions[i]`, so a layout must give three position lists, empty
  // ones included.
  Json entries = Json::array();
  const char* ids[] = {"o1", "o2", "o3"};
  for (size_t i = 0; i < 3; ++i)
    entries.push_back({{"sequenceObject", GridBoard::Ref(ids[i])}, {"correctPositionInSequence", l.positions[i]}});
  // The pieces are wired only with `useTasks`. Otherwise one touch would reach SequenceCheck
  // twice, once as a press and once through the tap.
  Json o1 =
      l.useTasks ? WiredObject("o1", "O1", {-2, 0, 0}, "ext", "SequenceCheck") : BoxObject("o1", "O1", {-2, 0, 0});
  Json d = l.useTasks ? WiredObject("d", "D", {0, 2, 0}, "ext", "SequenceCheck") : BoxObject("d", "D", {0, 2, 0});
  return Json{{"objects",
               {{{"name", "Extended"},
                 {"components",
                  {{{"type", "KvSequence_Extended"},
                    {"id", "ext"},
                    {"fields",
                     {{"canPlay", l.canPlay},
                      {"useTasks", l.useTasks},
                      {"allowObjectsRepeating", l.repeats},
                      {"checkIfCorrect", l.mode == ExtendedMode::OnEND ? "OnEND" : "OnCLICK"},
                      {"sequenceList", entries},
                      {"wrongObjects", {{{"sequenceObject", GridBoard::Ref("d")}}}},
                      {"onWrong", {{{"delayTime", l.wrongDelay}, {"reactionId", {"undo"}}}}},
                      {"onFinish", {Json::object()}},
                      {"onClick", {{"events", {{{"delayTime", 5}, {"reactionId", {"clicked"}}}}}}}}}}}}},
                o1, BoxObject("o2", "O2", {0, 0, 0}), BoxObject("o3", "O3", {2, 0, 0}), d}}}
      .dump();
}

// The default layout is solved by touching the three pieces from left to right.
MINIGAME_CONTRACT(KvSequence_Extended, {.board = KvSequenceExtendedBoard({}),
                                        .solve = [](MinigameHarness& h, KvSequence_Extended&) {
                                          for (float x : {-2.f, 0.f, 2.f}) h.TapAt({x, 0, 0});
                                        }});

// Adds the decoy to the pieces that can be touched by name, and keeps one board at a time.
class KvSequenceExtendedTest : public NamedPiecesHarness {
 public:
  KvSequenceExtendedTest() { piecesAt["D"] = {0, 2, 0}; }
  // Attaches a listener to each feedback event and to the `onWrong` and `onFinish` entries, so
  // that each leaves its own word in the journal. Null means the board could not be authored.
  KvSequence_Extended* Board(const ExtendedLayout& l) {
    board = AuthorComponent<KvSequence_Extended>(KvSequenceExtendedBoard(l));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Extended");
    AddStrayPuzzle();
    const char* names[] = {"O1", "O2", "O3"};
    // Each listener owns its text, since the name is built in the loop and used much later.
    for (size_t i = 0; i < 3; ++i)
      board->sequenceList[i].onCorrectClickEvent.eventToInvoke.AddListener(
          [this, n = std::string("ok ") + names[i]] { journal.push_back(n); });
    board->wrongObjects[0].onCorrectClickEvent.eventToInvoke.AddListener([this] { journal.push_back("ok D"); });
    board->onWrong[0].eventToInvoke.AddListener([this] { journal.push_back("wrong"); });
    board->onFinish[0].eventToInvoke.AddListener([this] { journal.push_back("finish"); });
    Step();  // Start
    return board;
  }
  // Lets one test build several boards in turn. The heard reactions are dropped too, or the next
  // board's counts would include them.
  void Clear() {
    ClearBoard({"Extended", "O1", "O2", "O3", "D"});
    heard.clear();
  }
  std::vector<std::string> Clicked() const { return Names(board->clickedSequence); }
  // Counts how often a reaction id was announced, from the board's start or the last Clear.
  int Heard(const std::string& id) const { return int(std::count(heard.begin(), heard.end(), id)); }

  KvSequence_Extended* board = nullptr;
};

TEST_F(KvSequenceExtendedTest, EachModeJudgesTheTouchesAsTheTableSays) {
  // One row: the touches to make on a new board and everything that should be seen afterwards.
  struct Case {
    const char* name;
    ExtendedLayout layout;
    const char* touches;
    std::vector<std::string> journal;  // each touch, then what it fired
    std::vector<std::string> clicked;  // recorded after the touches
    int counted;                       // touches that announced "clicked"
  };
  const ExtendedLayout byClick, byEnd{.mode = ExtendedMode::OnEND};
  // O1 is right at 0 and 2, O2 at 1 and O3 nowhere, so three touches are needed and O1 O2 O1 is
  // the order that wins.
  const ExtendedLayout repeating{.repeats = true, .positions = {{0, 2}, {1}, {}}};
  const ExtendedLayout repeatingAtEnd{.mode = ExtendedMode::OnEND, .repeats = true, .positions = {{0, 2}, {1}, {}}};
  // The last number separates counted touches from ignored ones. In "O2 O1 O2 O3" the wrong O2 is
  // counted before it is judged, hence 4; in "O1 D" the decoy is turned away before counting,
  // hence 1. A repeated O1 without repeats is not counted in either mode.
  const std::vector<Case> cases = {
      {"in order: a win at the last", byClick, "O1 O2 O3",
       {"O1", "ok O1", "O2", "ok O2", "O3", "ok O3", "finish", "complete Extended"}, {"O1", "O2", "O3"}, 3},
      {"a touch of a recorded object is not counted", byClick, "O1 O1 O2 O3",
       {"O1", "ok O1", "O1", "O2", "ok O2", "O3", "ok O3", "finish", "complete Extended"}, {"O1", "O2", "O3"}, 3},
      {"a wrong first touch: the next is judged as the first again", byClick, "O2 O1 O2 O3",
       {"O2", "wrong", "O1", "ok O1", "O2", "ok O2", "O3", "ok O3", "finish", "complete Extended"},
       {"O1", "O2", "O3"}, 4},
      {"a skipped position is wrong", byClick, "O1 O3",
       {"O1", "ok O1", "O3", "wrong"}, {}, 2},
      {"a decoy is wrong before it is recorded or counted", byClick, "O1 D",
       {"O1", "ok O1", "D", "wrong"}, {}, 1},
      {"with repeats an object serves at each of its positions", repeating, "O1 O2 O1",
       {"O1", "ok O1", "O2", "ok O2", "O1", "ok O1", "finish", "complete Extended"}, {"O1", "O2", "O1"}, 3},
      {"with repeats a position it lacks is wrong", repeating, "O1 O1",
       {"O1", "ok O1", "O1", "wrong"}, {}, 2},
      {"an entry with no allowed position is always wrong", repeating, "O3", {"O3", "wrong"}, {}, 1},
      {"at the end: the right order wins", byEnd, "O1 O2 O3",
       {"O1", "ok O1", "O2", "ok O2", "O3", "ok O3", "finish", "complete Extended"}, {"O1", "O2", "O3"}, 3},
      {"at the end: a repeated touch shows its feedback and is not recorded", byEnd, "O1 O1 O2 O3",
       {"O1", "ok O1", "O1", "ok O1", "O2", "ok O2", "O3", "ok O3", "finish", "complete Extended"},
       {"O1", "O2", "O3"}, 3},
      {"at the end: a decoy shows its feedback, fills a place and fails", byEnd, "O1 D O2",
       {"O1", "ok O1", "D", "ok D", "O2", "ok O2", "wrong"}, {"O1", "D", "O2"}, 3},
      {"at the end with repeats: each recorded position counts for its object", repeatingAtEnd, "O1 O2 O1",
       {"O1", "ok O1", "O2", "ok O2", "O1", "ok O1", "finish", "complete Extended"}, {"O1", "O2", "O1"}, 3},
      {"at the end with repeats: a wrong order fails", repeatingAtEnd, "O1 O1 O2",
       {"O1", "ok O1", "O1", "ok O1", "O2", "ok O2", "wrong"}, {"O1", "O1", "O2"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Board(c.layout), nullptr);
    TapEmpty();
    // Makes the touches and returns how many there were, for the check against the stray puzzle.
    const int touches = Touches(c.touches);
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(Clicked(), c.clicked);  // at the end a wrong list stays until the late clear
    EXPECT_EQ(Heard("clicked"), c.counted);  // at once, whatever the entry's delay
    EXPECT_TRUE(InputUnlocked());
    // The extra one is the empty tap before the touches.
    EXPECT_EQ(stray->presses, touches + 1);
    Clear();
  }
}

TEST_F(KvSequenceExtendedTest, AtTheEndAWrongListStaysForALateClearOfAThirdOfASecond) {
  // The two runs differ only in what a touch does to a record that is already full.
  for (bool repeats : {false, true}) {
    SCOPED_TRACE(repeats ? "with repeats" : "without repeats");
    ASSERT_NE(Board({.mode = ExtendedMode::OnEND, .repeats = repeats, .positions = {{0}, {1}, {2}}}), nullptr);
    TapEmpty();
    // Only O3 stands at its own position, so the score is 1 of 3 and the order is wrong.
    Touches("O2 O1 O3");
    EXPECT_EQ(Count("wrong"), 1);  // at once, at the press on O3
    // O1 is the fourth touch. Without repeats the record has no room for it; with repeats it is
    // appended.
    Touches("O1");                   // before the clear
    // Without repeats the same full list is judged again; with them the touch is recorded past
    // the required length, and nothing is judged.
    EXPECT_EQ(Count("wrong"), repeats ? 1 : 2);
    const std::vector<std::string> full = repeats ? std::vector<std::string>{"O2", "O1", "O3", "O1"}
                                                  : std::vector<std::string>{"O2", "O1", "O3"};
    EXPECT_EQ(Clicked(), full);
    // 0.25 s is still inside the wait of 0.3 s, and the next 0.1 s goes past it. By then the
    // second clear, started by the second wrong verdict without repeats, has run too and cannot
    // drop the touches that follow.
    RunFor(0.25);
    EXPECT_EQ(Clicked(), full);
    RunFor(0.1);
    EXPECT_THAT(Clicked(), IsEmpty());
    EXPECT_EQ(board->numberOfCorrectPieces, 0);
    EXPECT_EQ(board->clickCount, 4);  // the late clear leaves the count
    // The order wins although the count goes on from 4 to 7: at the end only the record is
    // compared.
    Touches("O1 O2 O3");
    EXPECT_EQ(Count("complete Extended"), 1);
    EXPECT_TRUE(InputUnlocked());
    Clear();
  }
}

TEST_F(KvSequenceExtendedTest, PressesCountOnlyWhilePlayIsOpenAndUseTasksIsOff) {
  // Play starts closed, so presses leave neither a record nor a count until "SetActive" opens it.
  ASSERT_NE(Board({.canPlay = false}), nullptr);
  TapEmpty();
  Touches("O1 O2");
  EXPECT_THAT(Clicked(), IsEmpty());
  EXPECT_EQ(board->clickCount, 0);
  CallByName(*board, "SetActive", {true});
  Touches("O1 O2 O3");
  EXPECT_EQ(Count("complete Extended"), 1);
  Clear();

  // With useTasks presses are ignored; the taps wired to SequenceCheck count, open or not.
  ASSERT_NE(Board({.useTasks = true, .canPlay = false}), nullptr);
  TapEmpty();
  // O2 has no wiring on this board, so its press leads nowhere and the journal holds the touch
  // alone.
  Touches("O2");
  EXPECT_THAT(journal, ElementsAre("O2"));
  Touches("O1");  // its tap calls SequenceCheck
  EXPECT_THAT(Clicked(), ElementsAre("O1"));
  // The decoy is wired as well, and its call is judged wrong although play was never opened.
  Touches("D");
  EXPECT_THAT(TakeJournal(), ElementsAre("O2", "O1", "ok O1", "D", "wrong"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(KvSequenceExtendedTest, ItsListsPlayOnThePuzzleAndEndWithItsObject) {
  ASSERT_NE(Board({.wrongDelay = 0.5f}), nullptr);
  TapEmpty();
  // O2 is allowed only at position 1, so as a first touch it is wrong and starts the delayed
  // `onWrong` entry.
  Touches("O2");
  RunFor(0.5);
  EXPECT_THAT(TakeJournal(), ElementsAre("O2", "wrong"));
  EXPECT_EQ(Heard("undo"), 1);  // the whole entry fires: its reaction ids too

  // Another wrong first touch, cut off halfway through its 0.5 s. The entry must fire neither
  // while the object is inactive nor after it returns.
  Touches("O3");
  RunFor(0.25);
  board->gameObject().SetActive(false);
  RunFor(1);
  board->gameObject().SetActive(true);
  RunFor(1);
  EXPECT_THAT(journal, ElementsAre("O3"));
  EXPECT_EQ(Heard("undo"), 1);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(KvSequenceExtendedTest, TheBlockingCallsLockInputAsWired) {
  ASSERT_NE(Board({}), nullptr);
  TapEmpty();
  // The lock is held from the call itself; the extra frame on the wait below lets the timed
  // release take effect.
  CallByName(*board, "BlockClickForDuration", {0.5f});
  EXPECT_TRUE(InputLocked());
  RunFor(0.5 + kFrame);
  EXPECT_TRUE(InputUnlocked());

  // Input is switched off from outside first, so that the opening done by "BlockOnWrong" can be
  // seen.
  input->DisableInputs();
  CallByName(*board, "BlockOnWrong", {0.5f});
  EXPECT_TRUE(InputUnlocked());  // at once
  Step();                        // locked at the end of the frame
  EXPECT_TRUE(InputLocked());
  RunFor(0.5 + kFrame);
  EXPECT_TRUE(InputUnlocked());
  // When the time is up the puzzle itself must hold no lock either.
  EXPECT_FALSE(board->holdsInputLock());
}

TEST_F(KvSequenceExtendedTest, FinishMinigameNeedsAnActiveMinigame) {
  ASSERT_NE(Board({}), nullptr);
  TapEmpty();
  // With the marker inactive the call must do nothing at all, not even take the claim.
  marker->isActive = false;
  CallByName(*board, "FinishMinigame", {true});
  EXPECT_THAT(journal, IsEmpty());
  marker->isActive = true;
  // The second call works only because the refused one left the claim free. `onFinish` fires
  // before the completion is reported.
  CallByName(*board, "FinishMinigame", {true});
  EXPECT_THAT(TakeJournal(), ElementsAre("finish", "complete Extended"));
  // The touches are still judged and show their feedback, but Win stops at the claim, so neither
  // "finish" nor "complete Extended" is added.
  Touches("O1 O2 O3");  // a win of a finished play reports nothing
  EXPECT_THAT(journal, ElementsAre("O1", "ok O1", "O2", "ok O2", "O3", "ok O3"));
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
