#include "puzzles/sequences/kv_sequence.h"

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
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using SequenceMode = KvSequence::CheckSequence;

// The order O1, O2, O3 in a row (x -2, 0, 2); O1 and O2 carry an idle child and an inactive
// "Pressed" marker, O3 no children; "X" above them is touchable but in no entry. Each object's
// tap calls SequenceCheck with itself. One onWrong and one onFinish entry, each after `delay`;
// with `resetOnWrong` the onWrong entry calls ResetSequence, and with `finishOnWin` the onFinish
// entry calls FinishMinigame(false), as scenes usually wire them.
std::string KvSequenceBoard(SequenceMode mode, bool resetOnWrong = false, float delay = 0, bool finishOnWin = false) {
  const Json markers = Json::array({ChildObject("Idle"), ChildObject("Pressed", false)});
  Json onWrong{{"delayTime", delay}}, onFinish{{"delayTime", delay}};
  if (resetOnWrong)
    onWrong["eventToInvoke"] = Json::array({{{"target", GridBoard::Ref("seq")}, {"method", "ResetSequence"}}});
  if (finishOnWin)
    onFinish["eventToInvoke"] =
        Json::array({{{"target", GridBoard::Ref("seq")}, {"method", "FinishMinigame"}, {"arg", false}}});
  return Json{{"objects",
               {{{"name", "Sequence"},
                 {"components",
                  {{{"type", "KvSequence"},
                    {"id", "seq"},
                    {"fields",
                     {{"checkIfCorrect", mode == SequenceMode::OnEND ? "OnEND" : "OnCLICK"},
                      {"sequenceList",
                       {{{"sequenceObject", GridBoard::Ref("o1")}},
                        {{"sequenceObject", GridBoard::Ref("o2")}},
                        {{"sequenceObject", GridBoard::Ref("o3")}}}},
                      {"onWrong", {onWrong}},
                      {"onFinish", {onFinish}}}}}}}},
                WiredObject("o1", "O1", {-2, 0, 0}, "seq", "SequenceCheck", markers),
                WiredObject("o2", "O2", {0, 0, 0}, "seq", "SequenceCheck", markers),
                WiredObject("o3", "O3", {2, 0, 0}, "seq", "SequenceCheck"),
                WiredObject("x", "X", {0, 2, 0}, "seq", "SequenceCheck")}}}
      .dump();
}

// Right from the start: the three objects in order; the authored onFinish entry finishes.
MINIGAME_CONTRACT(KvSequence, {.board = KvSequenceBoard(SequenceMode::OnCLICK, false, 0, true),
                               .solve = [](MinigameHarness& h, KvSequence&) {
                                 for (float x : {-2.f, 0.f, 2.f}) h.TapAt({x, 0, 0});
                               }});

class KvSequenceTest : public NamedPiecesHarness {
 public:
  KvSequenceTest() { piecesAt["X"] = {0, 2, 0}; }
  KvSequence* Board(SequenceMode mode, bool resetOnWrong = false, float delay = 0, bool finishOnWin = false) {
    board = AuthorComponent<KvSequence>(KvSequenceBoard(mode, resetOnWrong, delay, finishOnWin));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Sequence");
    AddStrayPuzzle();
    board->onWrong[0].eventToInvoke.AddListener([this] { journal.push_back("wrong"); });
    board->onFinish[0].eventToInvoke.AddListener([this] { journal.push_back("finish"); });
    Step();  // Start
    return board;
  }
  void Clear() { ClearBoard({"Sequence", "O1", "O2", "O3", "X"}); }
  std::vector<std::string> Clicked() const { return Names(board->clickedSequence); }
  bool PressedMarkerOn(const char* name) {
    return scene().Find(name)->transform().GetChild(1)->gameObject().activeSelf();
  }

  KvSequence* board = nullptr;
};

TEST_F(KvSequenceTest, EachModeJudgesTheTouchesAsTheTableSays) {
  struct Case {
    const char* name;
    SequenceMode mode;
    bool resetOnWrong;
    const char* touches;
    std::vector<std::string> journal;  // each touch, then what it fired
    std::vector<std::string> clicked;  // the distinct objects still recorded
    int expected;                      // OnCLICK: the index of the expected entry
    int repeats;                       // "Kliknuo na istog" lines
  };
  const std::vector<Case> cases = {
      {"in order: a finish at the last", SequenceMode::OnCLICK, false, "O1 O2 O3",
       {"O1", "O2", "O3", "finish"}, {"O1", "O2", "O3"}, 2, 0},
      {"play stays open: the last again finishes again, another is wrong", SequenceMode::OnCLICK, false,
       "O1 O2 O3 O3 O1",
       {"O1", "O2", "O3", "finish", "O3", "finish", "O1", "wrong"}, {"O1", "O2", "O3"}, 0, 0},
      {"a skipped object is wrong, and touched objects stay touched", SequenceMode::OnCLICK, false, "O1 O3 O1 O3 O2",
       {"O1", "O3", "wrong", "O1", "O3", "O2", "wrong"}, {"O1", "O3", "O2"}, 0, 2},
      {"a wrong order reset by its onWrong entry plays again", SequenceMode::OnCLICK, true, "O1 O3 O1 O2 O3",
       {"O1", "O3", "wrong", "O1", "O2", "O3", "finish"}, {"O1", "O2", "O3"}, 2, 0},
      {"an object in no entry is a wrong touch", SequenceMode::OnCLICK, false, "O1 X",
       {"O1", "X", "wrong"}, {"O1", "X"}, 0, 0},
      {"a repeated touch is ignored", SequenceMode::OnCLICK, false, "O1 O1 O2 O3",
       {"O1", "O1", "O2", "O3", "finish"}, {"O1", "O2", "O3"}, 2, 1},
      {"judged once three are touched: a wrong order empties the list", SequenceMode::OnEND, false, "O1 O3 O2",
       {"O1", "O3", "O2", "wrong"}, {}, 0, 0},
      {"a repeated touch is logged and skipped", SequenceMode::OnEND, false, "O1 O1 O2 O3",
       {"O1", "O1", "O2", "O3", "finish"}, {"O1", "O2", "O3"}, 0, 1},
      {"after a win a further touch doubles the count and reads as wrong", SequenceMode::OnEND, false, "O1 O2 O3 O1",
       {"O1", "O2", "O3", "finish", "O1", "wrong"}, {}, 0, 0},
      {"an object in no entry fills a place", SequenceMode::OnEND, false, "O1 X O2",
       {"O1", "X", "O2", "wrong"}, {}, 0, 0},
      {"after a wrong order the next three are judged afresh", SequenceMode::OnEND, false, "O2 O1 O3 O1 O2 O3",
       {"O2", "O1", "O3", "wrong", "O1", "O2", "O3", "finish"}, {"O1", "O2", "O3"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Board(c.mode, c.resetOnWrong), nullptr);
    TapEmpty();
    const int touches = Touches(c.touches);
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(Clicked(), c.clicked);
    if (c.mode == SequenceMode::OnCLICK) {
      EXPECT_EQ(board->correctObjectPositionInList, c.expected);
      EXPECT_EQ(board->correctObject.get(), board->sequenceList[size_t(c.expected)].sequenceObject.get());
    }
    EXPECT_EQ(log.Count(KvSequence::kSameObjectLog), c.repeats);
    EXPECT_EQ(Count("complete Sequence"), 0);  // only authored entries finish the minigame
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, touches + 1);
    Clear();
  }
}

TEST_F(KvSequenceTest, EveryAcceptedTouchShowsThePressedMarkerOfAnObjectWithTwoChildren) {
  ASSERT_NE(Board(SequenceMode::OnCLICK), nullptr);
  TapEmpty();
  EXPECT_FALSE(PressedMarkerOn("O1"));
  CallByName(*board, "CanPlay", {false});
  Touches("O1");  // closed: no marker, nothing recorded
  EXPECT_FALSE(PressedMarkerOn("O1"));
  EXPECT_THAT(Clicked(), IsEmpty());
  CallByName(*board, "CanPlay", {true});
  Touches("O1 O2 O3");  // O3 has no children: judged all the same
  EXPECT_TRUE(PressedMarkerOn("O1"));
  EXPECT_TRUE(PressedMarkerOn("O2"));
  EXPECT_EQ(log.Count("U Listu je dodat: O3"), 1);
  EXPECT_EQ(Count("finish"), 1);
  board->SetEnabled(false);  // a disabled puzzle takes nothing
  scene().Find("O1")->transform().GetChild(1)->gameObject().SetActive(false);
  Touches("O1");
  EXPECT_FALSE(PressedMarkerOn("O1"));
  EXPECT_EQ(Count("finish"), 1);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(KvSequenceTest, AWinFinishesThroughItsAuthoredEntryOnce) {
  ASSERT_NE(Board(SequenceMode::OnEND, false, 0, true), nullptr);
  TapEmpty();
  Touches("O1 O2 O3");
  // The entry's authored call runs before the test's listener on the same event.
  EXPECT_THAT(TakeJournal(), ElementsAre("O1", "O2", "O3", "complete Sequence", "finish"));
  marker->isActive = true;  // the zone opened again: the same play
  Touches("O1");            // judged again: the doubled count is wrong
  Touches("O1 O2 O3");
  EXPECT_THAT(journal, ElementsAre("O1", "wrong", "O1", "O2", "O3", "finish"));  // reported once per play
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(KvSequenceTest, PiecesWiredThroughTheInputHubTakeNoTapWhileInputIsLocked) {
  Json doc = Json::parse(KvSequenceBoard(SequenceMode::OnCLICK));
  const float x[] = {-2, 0, 2};
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    doc["objects"][k + 1] = HubWiredObject("o" + n, "O" + n, {x[k], 0, 0}, "seq", "SequenceCheck");
  }
  board = AuthorComponent<KvSequence>(doc.dump());
  ASSERT_NE(board, nullptr);
  // The room's objects live under the interaction controller, which collects their interactables
  // when the level has loaded.
  for (const char* name : {"O1", "O2", "O3"}) scene().Find(name)->transform().SetParent(&interaction->transform());
  interaction->SetupInteractableCollections();
  AddMarker(&board->gameObject(), "Sequence");
  AddStrayPuzzle();
  Step();
  TapEmpty();
  input->DisableInputs();
  Touches("O1");
  EXPECT_THAT(Clicked(), IsEmpty());
  input->EnableInputs();
  Touches("O1 O2 O3");
  EXPECT_THAT(Clicked(), ElementsAre("O1", "O2", "O3"));
  EXPECT_EQ(board->correctObjectPositionInList, 2);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(KvSequenceTest, FinishMinigameNeedsAnActiveMinigameAndFiresOnFinishOnlyWhenAsked) {
  ASSERT_NE(Board(SequenceMode::OnCLICK), nullptr);
  TapEmpty();
  marker->isActive = false;
  CallByName(*board, "FinishMinigame", {true});
  EXPECT_THAT(journal, IsEmpty());  // not even the events
  EXPECT_FALSE(board->finished());
  marker->isActive = true;
  CallByName(*board, "FinishMinigame", {true});
  EXPECT_THAT(TakeJournal(), ElementsAre("finish", "complete Sequence"));
  EXPECT_EQ(log.Count(MinigameController::kNoFinishEvents), 0);
  Clear();

  ASSERT_NE(Board(SequenceMode::OnCLICK), nullptr);
  TapEmpty();
  CallByName(*board, "FinishMinigame", {false});
  EXPECT_THAT(journal, ElementsAre("complete Sequence"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(KvSequenceTest, ItsListsWaitOnThePuzzleAndDieWithItsObject) {
  ASSERT_NE(Board(SequenceMode::OnCLICK, false, 0.5f), nullptr);
  TapEmpty();
  Touches("O2");
  RunFor(0.25);
  EXPECT_THAT(journal, ElementsAre("O2"));
  RunFor(0.25);
  EXPECT_THAT(TakeJournal(), ElementsAre("O2", "wrong"));  // 0.5 s after the touch, on the puzzle's clock

  Touches("O3");
  RunFor(0.25);
  board->gameObject().SetActive(false);  // its zone closes while the entry waits
  RunFor(1);
  board->gameObject().SetActive(true);
  RunFor(1);
  EXPECT_THAT(journal, ElementsAre("O3"));  // the waiting entry went with the puzzle
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

}  // namespace
}  // namespace minigame_testing
