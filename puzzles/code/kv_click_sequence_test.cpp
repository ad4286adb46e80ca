/*
 * Builds a small press-count lock from JSON, taps it through the harness and checks counts, total,
 * events and input state. PressCountLayout describes a board, PressCountBoard turns it into scene
 * text, and the fixture's Board loads it and attaches the journal labels that the expectations
 * read. A table of cases covers judging at submit and at the threshold. Two single tests cover the
 * pause timing and opening the lock by name.
 */
#include "puzzles/code/kv_click_sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The defaults give three buttons wanting 2, 0 and 1 presses and no threshold, so a case names
// only what differs.
struct PressCountLayout {
  std::vector<int> correct = {2, 0, 1};
  int threshold = 0;  // resetClickAmmount
  bool clearAtThreshold = false;  // checkWinAfterClick
  bool submitUnderParent = false;
  bool canPlay = true;
};

// Presses: a button's index, kCountPlate (the plate under the buttons' parent, no button) or
// kCountSubmit.
constexpr int kCountPlate = 8, kCountSubmit = 9;

// Both the board and the taps take their button positions from here, so they cannot drift apart.
// Button 0 is at x = 2 * 0 - 2 = -2, button 1 at 0 and button 2 at 2.
engine::Vector3 PressCountAt(int press) {
  if (press == kCountSubmit) return {0, -2, 0};
  if (press == kCountPlate) return {0, 1.5f, 0};
  return {2.f * float(press) - 2, 0, 0};
}

// The lock as a zoom zone lays it out: under "Buttons" the buttons "B0" .. at (-2, 0), (0, 0),
// (2, 0) and a plate "Plate" at (0, 1.5) (boxes); the submit button "Submit" at (0, -2), beside the
// parent or, with `submitUnderParent`, under it. Each button press pauses input 0.1 s, a submit 0.2 s.
std::string PressCountBoard(const PressCountLayout& layout = {}) {
  const Json box = {{{"type", "BoxCollider2D"}}};
  Json buttons = Json::array(), records = Json::array();
  for (size_t i = 0; i < layout.correct.size(); ++i) {
    const engine::Vector3 at = PressCountAt(int(i));
    const std::string id = "b" + std::to_string(i);
    buttons.push_back({{"id", id}, {"name", "B" + std::to_string(i)}, {"position", {at.x, at.y, 0}}, {"components", box}});
    // `currentClickAmount` is not authored, so each record starts from the struct's default of 0.
    records.push_back({{"button", GridBoard::Ref(id)}, {"correctClickAmount", layout.correct[i]}, {"onClickEventDuration", 0.1}});
  }
  buttons.push_back({{"name", "Plate"}, {"position", {0, 1.5, 0}}, {"components", box}});
  const Json submit = {{"id", "submit"}, {"name", "Submit"}, {"position", {0, -2, 0}}, {"components", box}};
  Json objects = Json::array();
  // The submit object is the same in both layouts. Only its parent changes, which decides whether
  // a press on it also counts as a button press.
  if (layout.submitUnderParent) buttons.push_back(submit);
  objects.push_back({{"id", "buttons"}, {"name", "Buttons"}, {"children", buttons}});
  if (!layout.submitUnderParent) objects.push_back(submit);
  objects.push_back({{"name", "Press lock"},
                     {"components",
                      {{{"type", "KvClickSequence"},
                        {"fields",
                         {{"canPlay", layout.canPlay},
                          {"checkWinAfterClick", layout.clearAtThreshold},
                          {"resetClickAmmount", layout.threshold},
                          {"clickObjects", records},
                          {"submitButton", GridBoard::Ref("submit")},
                          {"submitButtonClickEventDuration", 0.2},
                          {"clickObjectsParentFolder", GridBoard::Ref("buttons")}}}}}}});
  return Json{{"objects", objects}}.dump();
}

// One press of the first button, then submit. The lock step presses the first button (its pause).
MINIGAME_CONTRACT(KvClickSequence, {.board = PressCountBoard({.correct = {1}}),
                                    .solve = [](MinigameHarness& h, KvClickSequence&) {
                                      h.TapAt(PressCountAt(0));
                                      // 0.2 s outlasts the 0.1 s pause of the button press.
                                      // Without the wait the submit tap would find `canClick`
                                      // false and be dropped.
                                      h.RunFor(0.2);
                                      h.TapAt(PressCountAt(kCountSubmit));
                                    },
                                    .lock = [](MinigameHarness& h, KvClickSequence&) { h.TapAt(PressCountAt(0)); }});

class ClickSequenceTest : public MinigameHarness {
 public:
  // Loads the board and labels its events in the journal: "b0", "b1" and so on for the buttons,
  // "submit", "reset" and "completed". The marker adds "complete Press lock" when the minigame
  // finishes. Returns null if the component could not be authored, so callers assert on the result
  // first.
  KvClickSequence* Board(const PressCountLayout& layout = {}) {
    lock = AuthorComponent<KvClickSequence>(PressCountBoard(layout));
    if (!lock) return nullptr;
    AddMarker(&lock->gameObject(), "Press lock");
    AddStrayPuzzle();
    Note(lock->completed, "completed");
    Note(lock->onResetEvent, "reset");
    Note(lock->submitButtonClickEvent, "submit");
    for (size_t i = 0; i < lock->clickObjects.size(); ++i) Note(lock->clickObjects[i].onClickEvenet, "b" + std::to_string(i));
    Step();
    return lock;
  }
  // Taps, then runs until both the input lock and `canClick` are free again, for at most 2
  // seconds. Without the wait the next press of a sequence would fall into the pause and be
  // ignored.
  void Press(int press) {
    TapAt(PressCountAt(press));
    RunUntil([&] { return InputUnlocked() && lock->canClick; }, 2);
  }
  std::vector<int> Counts() const {
    std::vector<int> counts;
    for (const auto& b : lock->clickObjects) counts.push_back(b.currentClickAmount);
    return counts;
  }

  KvClickSequence* lock = nullptr;
};

// One row of the table: a board, the presses made on it and the state expected afterwards.
struct PressCountCase {
  std::string name;
  PressCountLayout layout;
  std::vector<int> presses;
  bool won;
  std::vector<int> counts;  // after the presses
  int total;                // currentAmmountOfClicks
  int resets;               // onResetEvent
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages,
// so it has to stay in the namespace of PressCountCase.
void PrintTo(const PressCountCase& c, std::ostream* os) { *os << c.name; }

class ClickSequenceCases : public ClickSequenceTest, public ::testing::WithParamInterface<PressCountCase> {};

// Plays the presses one at a time, each after the previous pause has ended, then compares the
// whole end state. A win must show up both as the `completed` event and as the marker's
// completion, once each.
TEST_P(ClickSequenceCases, CountsAreJudgedAtSubmitOrAtTheThreshold) {
  const PressCountCase& c = GetParam();
  ASSERT_NE(Board(c.layout), nullptr);
  TapEmpty();
  for (int p : c.presses) Press(p);
  EXPECT_EQ(Count("complete Press lock"), c.won ? 1 : 0);
  EXPECT_EQ(Count("completed"), c.won ? 1 : 0);
  // Only a win closes the lock. A board authored closed stays closed.
  EXPECT_EQ(lock->canPlay, c.layout.canPlay && !c.won);
  EXPECT_THAT(Counts(), ElementsAreArray(c.counts));
  EXPECT_EQ(lock->currentAmmountOfClicks, c.total);
  EXPECT_EQ(Count("reset"), c.resets);
  EXPECT_TRUE(InputUnlocked());
  // The stray puzzle hears the empty tap and every press, including those the lock ignores, hence
  // the 1 added to the number of presses.
  EXPECT_EQ(stray->presses, 1 + int(c.presses.size()));
}

// In the first row, presses 2, 0, 0 make the counts {2, 0, 1}, which match. The total is 3 because
// a submit beside the parent is not a counted press. In ThresholdClearsAWrongPattern, presses 0,
// 1, 2 make {1, 1, 1} at total 3, so counts and total go back to 0 with one reset. Without
// clearing, the same three presses change nothing more, and a fourth on button 0 leaves {2, 1, 1}
// and total 4.
INSTANTIATE_TEST_SUITE_P(
    PressCounts, ClickSequenceCases,
    ::testing::Values(
        PressCountCase{"SubmitInAnyOrder", {}, {2, 0, 0, kCountSubmit}, true, {2, 0, 1}, 3, 0},
        PressCountCase{"AButtonNeedingNoPressSpoilsIt", {}, {0, 0, 2, 1, kCountSubmit}, false, {0, 0, 0}, 4, 0},
        PressCountCase{"TheRightCountWithoutSubmitDoesNotWin", {}, {0, 2, 0}, false, {2, 0, 1}, 3, 0},
        PressCountCase{"APlateUnderTheParentCountsForTheFirstButton", {}, {kCountPlate, 2, kCountPlate, kCountSubmit}, true, {2, 0, 1}, 3, 0},
        PressCountCase{"ThresholdClearsAWrongPattern", {.threshold = 3, .clearAtThreshold = true}, {0, 1, 2}, false, {0, 0, 0}, 0, 1},
        PressCountCase{"ThresholdWinsWithoutSubmit", {.threshold = 3, .clearAtThreshold = true}, {0, 2, 0}, true, {2, 0, 1}, 3, 0},
        PressCountCase{"ThresholdWinsAlsoWithoutClearing", {.threshold = 3}, {2, 0, 0}, true, {2, 0, 1}, 3, 0},
        PressCountCase{"WithoutClearingAWrongPatternStays", {.threshold = 3}, {0, 1, 2, 0}, false, {2, 1, 1}, 4, 0},
        // A wrong submission clears the counts but not the total: past the threshold the right
        // counts wait for a submit.
        PressCountCase{"AWrongSubmitKeepsTheTotal", {.threshold = 3}, {0, 1, 2, kCountSubmit, 0, 2, 0}, false, {2, 0, 1}, 6, 0},
        PressCountCase{"AWrongSubmitKeepsTheTotalThenSubmitWins", {.threshold = 3}, {0, 1, 2, kCountSubmit, 0, 2, 0, kCountSubmit}, true, {2, 0, 1}, 6, 0},
        PressCountCase{"ASubmitUnderTheParentCountsFirst", {.correct = {1, 0, 0}, .submitUnderParent = true}, {kCountSubmit}, true, {1, 0, 0}, 1, 0},
        PressCountCase{"ClosedUntilWiringOpensIt", {.canPlay = false}, {2, 0, 0, kCountSubmit}, false, {0, 0, 0}, 0, 0}),
    [](const ::testing::TestParamInfo<PressCountCase>& info) { return info.param.name; });

// The submit object is no listed button, so its press counts for button 0 and makes the counts {1,
// 0, 0}, which is right by the time the submit is judged. The journal pins that order within a
// single press.
TEST_F(ClickSequenceTest, EachPressPausesInputAndASubmitUnderTheParentCountsBeforeItSubmits) {
  ASSERT_NE(Board({.correct = {1, 0, 0}, .submitUnderParent = true}), nullptr);
  TapEmpty();
  const double start = now();
  // The touch stays down until ReleaseTouch below, so the pause is seen to end while the finger is
  // still held.
  PressAt(PressCountAt(kCountSubmit));
  EXPECT_THAT(journal, ElementsAre("b0", "submit", "completed", "complete Press lock"));
  EXPECT_TRUE(InputLocked());
  EXPECT_TRUE(RunUntil([&] { return InputUnlocked(); }, 1));
  // Two pauses run at once here, 0.1 s from the button and 0.2 s from the submit. The upper bound
  // leaves two frames of slack, since time moves in frames.
  EXPECT_GE(now() - start, 0.1 - 1e-6);  // the first pause to end gives the lock back
  EXPECT_LE(now() - start, 0.1 + 2 * engine::testing::kFrame);
  ReleaseTouch();
  EXPECT_TRUE(InputUnlocked());
}

// The press made while closed must leave the total at 0. The lock is then opened through the
// registered `CanPlay` property, the way wiring reaches it, and the usual solution wins.
TEST_F(ClickSequenceTest, WiringOpensTheLock) {
  ASSERT_NE(Board({.canPlay = false}), nullptr);
  TapEmpty();
  Press(0);
  EXPECT_EQ(lock->currentAmmountOfClicks, 0);
  CallByName(*lock, "CanPlay", engine::Value(true));
  for (int p : {0, 0, 2, kCountSubmit}) Press(p);
  EXPECT_EQ(Count("complete Press lock"), 1);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
