/*
 * Plays KvMoveSubmit through simulated touches and checks the marker, the event journal and the
 * input lock. MoveSubmitBoard turns a layout into scene JSON; the fixture's Board loads it, ties
 * the selector's four events to journal names and runs one step. A test must call Board before Tap
 * or MarkerX, because both go through the selector pointer it stores. The contract entry feeds the
 * same board to the shared minigame checks.
 */
#include "puzzles/code/kv_move_submit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using engine::testing::kFrame;

// With the defaults the marker begins two steps left of the answer, so a submission without moving
// is wrong.
struct MarkerLayout {
  int correct = 3;
  int start = 1;
  float moveTime = 0.2f;
  bool canPlay = true;
};

constexpr engine::Vector3 kMarkerLeft{-3, -2, 0}, kMarkerSubmit{0, -2, 0}, kMarkerRight{3, -2, 0};

// The selector as a zoom zone lays it out: the marker "Marker" on a row of five positions
// x -2 .. 2 at y 1 (showing its start position), the buttons (boxes) "Left" (-3, -2),
// "Submit" (0, -2) and "Right" (3, -2).
std::string MoveSubmitBoard(const MarkerLayout& layout = {}) {
  Json positions = Json::array();
  // Index i sits at x = i - 2, so the default answer, index 3, is at x 1.
  for (int i = 0; i < 5; ++i) positions.push_back({i - 2, 1, 0});
  const Json box = {{{"type", "BoxCollider2D"}}};
  Json objects = Json::array();
  // The marker has to be placed where its start index says: start 1 gives x -1, the same spot as
  // positions[1].
  objects.push_back({{"id", "marker"}, {"name", "Marker"}, {"position", {layout.start - 2, 1, 0}}});
  objects.push_back({{"id", "left"}, {"name", "Left"}, {"position", {kMarkerLeft.x, kMarkerLeft.y, 0}}, {"components", box}});
  objects.push_back({{"id", "submit"}, {"name", "Submit"}, {"position", {kMarkerSubmit.x, kMarkerSubmit.y, 0}}, {"components", box}});
  objects.push_back({{"id", "right"}, {"name", "Right"}, {"position", {kMarkerRight.x, kMarkerRight.y, 0}}, {"components", box}});
  objects.push_back({{"name", "Selector"},
                     {"components",
                      {{{"type", "KvMoveSubmit"},
                        {"fields",
                         {{"leftButton", GridBoard::Ref("left")},
                          {"rightButton", GridBoard::Ref("right")},
                          {"submitButton", GridBoard::Ref("submit")},
                          {"moveObject", GridBoard::Ref("marker")},
                          {"positions", positions},
                          {"correctPositionIndex", layout.correct},
                          {"currentPosition", layout.start},
                          {"moveTime", layout.moveTime},
                          {"canPlay", layout.canPlay}}}}}}});
  return Json{{"objects", objects}}.dump();
}

// The start position is the right one. The lock step moves the marker away from the nearer end.
MINIGAME_CONTRACT(KvMoveSubmit, {.board = MoveSubmitBoard({.correct = 1}),
                                 .solve = [](MinigameHarness& h, KvMoveSubmit&) { h.TapAt(kMarkerSubmit); },
                                 .lock = [](MinigameHarness& h, KvMoveSubmit& m) {
                                   // From start 1 this glides to index 2. A press at an end of the
                                   // row takes no step, so it would give no lock to observe.
                                   h.TapAt(m.currentPosition < 2 ? kMarkerRight : kMarkerLeft);
                                 }});

class MoveSubmitTest : public MinigameHarness {
 public:
  KvMoveSubmit* Board(const MarkerLayout& layout = {}) {
    selector = AuthorComponent<KvMoveSubmit>(MoveSubmitBoard(layout));
    // The null result lets a test stop at its ASSERT_NE before a helper uses the pointer.
    if (!selector) return nullptr;
    AddMarker(&selector->gameObject(), "Selector");
    AddStrayPuzzle();
    Note(selector->correctSubmit, "correct");
    Note(selector->incorectSubmit, "wrong");
    Note(selector->leftButtonClick, "left");
    Note(selector->rightButtonClick, "right");
    Step();
    return selector;
  }
  // Waits out the glide, so that the next tap is not swallowed by the lock of this one.
  void Tap(engine::Vector3 at) {
    TapAt(at);
    RunUntil([&] { return InputUnlocked() && selector->canClick; }, 2);
  }
  float MarkerX() const { return selector->moveObject->transform().localPosition().x; }

  KvMoveSubmit* selector = nullptr;
};

TEST_F(MoveSubmitTest, TheMarkerStepsWithinTheRowAndWinsOnlyAtTheCorrectIndex) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  Tap(kMarkerLeft);
  Tap(kMarkerLeft);  // at the first position: its event, no step
  EXPECT_EQ(selector->currentPosition, 0);
  EXPECT_FLOAT_EQ(MarkerX(), -2);
  Tap(kMarkerSubmit);
  Tap(kMarkerSubmit);  // a wrong submission repeats at once, with no pause
  EXPECT_THAT(TakeJournal(), ElementsAre("left", "left", "wrong", "wrong"));

  // PressAt is used instead of Tap, because Tap would return only after the lock is gone. The
  // index already changes at the press, while the marker arrives when the glide ends.
  const double start = now();
  PressAt(kMarkerRight);
  EXPECT_TRUE(InputLocked());  // the step locks input for its time
  EXPECT_EQ(selector->currentPosition, 1);
  EXPECT_TRUE(RunUntil([&] { return InputUnlocked(); }, 1));
  EXPECT_GE(now() - start, 0.2 - 1e-6);
  // A glide can end only on a frame, hence the allowance of two frames above 0.2 s.
  EXPECT_LE(now() - start, 0.2 + 2 * kFrame);
  EXPECT_FLOAT_EQ(MarkerX(), -1);
  ReleaseTouch();
  // Three presses go from index 1 to 4; the fourth leaves it there.
  for (int k = 0; k < 4; ++k) Tap(kMarkerRight);  // the last press is at the end of the row
  EXPECT_EQ(selector->currentPosition, 4);
  EXPECT_FLOAT_EQ(MarkerX(), 2);
  Tap(kMarkerLeft);
  EXPECT_EQ(selector->currentPosition, 3);
  TakeJournal();
  Tap(kMarkerSubmit);
  // Reads the journal without emptying it, so the same list below proves that the taps after the
  // win added nothing.
  EXPECT_THAT(journal, ElementsAre("correct", "complete Selector"));
  EXPECT_FALSE(selector->canPlay);
  Tap(kMarkerLeft);
  Tap(kMarkerSubmit);
  EXPECT_THAT(journal, ElementsAre("correct", "complete Selector"));
  EXPECT_EQ(selector->currentPosition, 3);
  EXPECT_TRUE(log.Contains("Clicked!jej"));
  EXPECT_TRUE(InputUnlocked());
  // In order: the empty tap, four taps at the left end, the held press, four to the right, one
  // left, the winning submission and two after it, 14 in all.
  EXPECT_EQ(stray->presses, 1 + 4 + 1 + 4 + 1 + 1 + 2);
}

TEST_F(MoveSubmitTest, ClosedUntilWiringOpensItAndAZeroStepTimeMovesNothing) {
  ASSERT_NE(Board({.correct = 2, .start = 1, .moveTime = 0, .canPlay = false}), nullptr);
  TapEmpty();
  Tap(kMarkerRight);
  // A closed selector drops the press whole: neither the index nor the journal changes.
  EXPECT_EQ(selector->currentPosition, 1);
  EXPECT_THAT(journal, ElementsAre());
  CallByName(*selector, "CanPlay", engine::Value(true));
  Tap(kMarkerRight);
  EXPECT_EQ(selector->currentPosition, 2);
  EXPECT_FLOAT_EQ(MarkerX(), -1);  // 0 s: the index changes, the marker stays
  Tap(kMarkerSubmit);
  // The submission is judged by index: 2 is correct although the marker still stands at index 1's
  // place.
  EXPECT_THAT(journal, ElementsAre("right", "correct", "complete Selector"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(MoveSubmitTest, AStepCutShortByTheZoneClosingLandsOnItsPosition) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  PressAt(kMarkerRight);
  // Half of the 0.2 s glide, so the marker is between two positions when its object is switched
  // off.
  RunFor(0.1);
  selector->gameObject().SetActive(false);
  EXPECT_TRUE(InputUnlocked());
  selector->gameObject().SetActive(true);
  ReleaseTouch();
  // x 0 is index 2, the target of the interrupted step from index 1.
  EXPECT_FLOAT_EQ(MarkerX(), 0);
  EXPECT_TRUE(selector->canClick);
  // One more step reaches index 3, which shows that the selector still plays after the
  // interruption.
  Tap(kMarkerRight);
  Tap(kMarkerSubmit);
  EXPECT_EQ(Count("complete Selector"), 1);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(MoveSubmitTest, FinishMinigameWithEventsWritesItsWhiteLine) {
  ASSERT_NE(Board(), nullptr);
  CallByName(*selector, "FinishMinigame", engine::Value(true));
  EXPECT_TRUE(log.Contains("<color=white>Nije bio moguc poziv Finish eventa.</color>"));
  // Finishing by this call fires no "correct", only the marker's completion.
  EXPECT_THAT(journal, ElementsAre("complete Selector"));
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
