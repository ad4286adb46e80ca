#include "puzzles/code/kv_tap_rotate_submit.h"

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
using engine::testing::kFrame;

struct DialCodeLayout {
  std::string code = "BDA";
  int submissions = 3;  // lists of submitEvent
  float turn = 0.25f;   // rotationMoveTime
  bool canPlay = true;
};

constexpr engine::Vector3 kTapDialAt{-2, 0, 0}, kTapDialSubmit{2, 0, 0};

// The dial "Dial" (a box at (-2, 0)) with the cycle A 0, B 90, C 180, D 270 degrees, showing A; the
// submit button "Submit" (a box at (2, 0)). Submissions pause input 0.1 s, a wrong code 0.5 s.
std::string DialCodeBoard(const DialCodeLayout& layout = {}) {
  Json symbols = Json::array(), submits = Json::array();
  const char* names[] = {"A", "B", "C", "D"};
  for (int i = 0; i < 4; ++i) symbols.push_back({{"symbol", names[i]}, {"symbolRotationPos", 90 * i}});
  for (int i = 0; i < layout.submissions; ++i) submits.push_back(Json::object());
  const Json box = {{{"type", "BoxCollider2D"}}};
  Json objects = Json::array();
  objects.push_back({{"id", "dial"}, {"name", "Dial"}, {"position", {kTapDialAt.x, kTapDialAt.y, 0}}, {"components", box}});
  objects.push_back({{"id", "submit"}, {"name", "Submit"}, {"position", {kTapDialSubmit.x, kTapDialSubmit.y, 0}}, {"components", box}});
  objects.push_back({{"id", "lock"},
                     {"name", "Dial lock"},
                     {"components",
                      {{{"type", "KvTapRotateSubmit"},
                        {"fields",
                         {{"canPlay", layout.canPlay},
                          {"rotateObject", GridBoard::Ref("dial")},
                          {"submitButton", GridBoard::Ref("submit")},
                          {"rotationMoveTime", layout.turn},
                          {"submitBlockClickDuration", 0.1},
                          {"incorrectBlockClickDuration", 0.5},
                          {"symbolsAndRotation", symbols},
                          {"correctSymbolCode", layout.code},
                          {"submitEvent", submits}}}}}}});
  return Json{{"objects", objects}}.dump();
}

// One submission of "A", the symbol shown at start. The lock step taps the dial (a turn).
MINIGAME_CONTRACT(KvTapRotateSubmit, {.board = DialCodeBoard({.code = "A", .submissions = 1}),
                                      .solve = [](MinigameHarness& h, KvTapRotateSubmit&) { h.TapAt(kTapDialSubmit); },
                                      .lock = [](MinigameHarness& h, KvTapRotateSubmit&) { h.TapAt(kTapDialAt); }});

class TapRotateSubmitTest : public MinigameHarness {
 public:
  KvTapRotateSubmit* Board(const DialCodeLayout& layout = {}) {
    lock = AuthorComponent<KvTapRotateSubmit>(DialCodeBoard(layout));
    if (!lock) return nullptr;
    AddMarker(&lock->gameObject(), "Dial lock");
    AddStrayPuzzle();
    Note(lock->completed, "completed");
    Note(lock->incorrect, "incorrect");
    Note(lock->onClick, "onClick");
    Note(lock->onSubmit, "onSubmit");
    for (size_t i = 0; i < lock->submitEvent.size(); ++i) Note(lock->submitEvent[i], "submit" + std::to_string(i));
    Step();
    return lock;
  }
  // A tap, then the wait until input and the lock are free again (at most 2 s).
  void Tap(engine::Vector3 at) {
    TapAt(at);
    RunUntil([&] { return InputUnlocked() && lock->canClick; }, 2);
  }
  // Turns the dial on to `symbol` (0 A .. 3 D) and submits it.
  void Enter(int symbol) {
    while (lock->positionCounter != symbol) Tap(kTapDialAt);
    Tap(kTapDialSubmit);
  }
  float DialAngle() const { return MinigameHelpers::LocalZ(lock->rotateObject->transform()); }

  KvTapRotateSubmit* lock = nullptr;
};

TEST_F(TapRotateSubmitTest, TheDialCyclesAndTheCodeIsJudgedAtTheLastSubmission) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  const double start = now();
  PressAt(kTapDialAt);
  EXPECT_TRUE(InputLocked());
  EXPECT_TRUE(RunUntil([&] { return InputUnlocked(); }, 1));
  EXPECT_GE(now() - start, 0.25 - 1e-6);
  EXPECT_LE(now() - start, 0.25 + 2 * kFrame);
  ReleaseTouch();
  EXPECT_FLOAT_EQ(DialAngle(), 90);  // B
  for (float angle : {180.f, 270.f, 0.f}) {
    Tap(kTapDialAt);
    EXPECT_NEAR(DialAngle(), angle, 1e-3);
  }
  EXPECT_EQ(lock->positionCounter, 0);  // after D the dial shows A again

  Enter(0);  // A first: wrong, but noticed only at the third submission
  Enter(3);
  EXPECT_EQ(lock->currentCode, "AD");
  EXPECT_EQ(Count("incorrect"), 0);
  TakeJournal();
  PressAt(kTapDialSubmit);
  EXPECT_THAT(TakeJournal(), ElementsAre("onSubmit", "submit2", "incorrect"));
  EXPECT_TRUE(InputLocked());  // the wrong code's pause
  EXPECT_TRUE(log.Contains("Netacan je"));
  EXPECT_EQ(lock->currentCode, "");
  EXPECT_EQ(lock->submitCounter, 0);
  EXPECT_EQ(lock->positionCounter, 3);  // the dial keeps its symbol (D)
  RunFor(0.5 + kFrame);
  EXPECT_TRUE(InputUnlocked());
  ReleaseTouch();

  Enter(1);
  Enter(3);
  TakeJournal();
  Enter(0);
  EXPECT_THAT(journal, ElementsAre("onClick", "onSubmit", "submit2", "completed", "complete Dial lock"));
  EXPECT_TRUE(log.Contains("Ima ih 4"));
  EXPECT_TRUE(log.Contains("Tacan je"));
  EXPECT_FALSE(lock->canPlay);
  Tap(kTapDialAt);
  Tap(kTapDialSubmit);
  EXPECT_EQ(Count("complete Dial lock"), 1);
  EXPECT_EQ(lock->positionCounter, 0);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TapRotateSubmitTest, ClosedUntilWiringOpensItAndAZeroTurnOnlyAdvancesTheSymbol) {
  ASSERT_NE(Board({.code = "C", .submissions = 1, .turn = 0, .canPlay = false}), nullptr);
  TapEmpty();
  Tap(kTapDialAt);
  Tap(kTapDialSubmit);
  EXPECT_EQ(lock->positionCounter, 0);
  EXPECT_THAT(journal, ElementsAre());
  CallByName(*lock, "CanPlay", engine::Value(true));
  Tap(kTapDialAt);
  Tap(kTapDialAt);
  EXPECT_EQ(lock->positionCounter, 2);
  EXPECT_FLOAT_EQ(DialAngle(), 0);  // a turn of 0 s does not move the dial
  Tap(kTapDialSubmit);
  EXPECT_EQ(Count("complete Dial lock"), 1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 1 + 5);
}

TEST_F(TapRotateSubmitTest, ALockWithoutSubmissionsSaysSoAndTakesNoInput) {
  ASSERT_NE(Board({.code = "", .submissions = 0}), nullptr);
  EXPECT_TRUE(log.Contains("has no submissions"));
  TapEmpty();
  Tap(kTapDialAt);
  Tap(kTapDialSubmit);
  EXPECT_EQ(lock->positionCounter, 0);
  EXPECT_THAT(journal, ElementsAre());  // no win with an empty code
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TapRotateSubmitTest, ATurnCutShortByTheZoneClosingLandsOnItsSymbol) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  PressAt(kTapDialAt);
  RunFor(0.1);
  lock->gameObject().SetActive(false);
  EXPECT_TRUE(InputUnlocked());
  lock->gameObject().SetActive(true);
  ReleaseTouch();
  EXPECT_FLOAT_EQ(DialAngle(), 90);
  EXPECT_TRUE(lock->canClick);
  Tap(kTapDialAt);
  EXPECT_NEAR(DialAngle(), 180, 1e-3);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
