#include "puzzles/rotation/kv_circle_tap_rotation_wn.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::kFrame;

// Circles "Ring0".. (1 x 1 boxes) in a row at x = -2, 0, 2, ..; entry k of the board's `circle`
// is ring k with the fields of entries[k] (steps of 90 at 360 degrees a second unless given).
// The board reads its own presses unless `fields` say otherwise.
std::string TapCirclesBoard(const std::vector<Json>& entries, const Json& fields = Json::object()) {
  GridBoard row(1, int(entries.size()), "Ring");
  row.Origin({-2, 0}).Spacing(2);
  Json circles = Json::array();
  for (size_t k = 0; k < entries.size(); ++k) {
    Json e{{"circle", row.CellRef(int(k))}, {"tapRotation", 90}, {"degreePerSec", 360}};
    for (auto& [key, value] : entries[k].items()) e[key] = value;
    circles.push_back(e);
  }
  Json f{{"isUsingSelfController", true}, {"circle", circles}};
  for (auto& [key, value] : fields.items()) f[key] = value;
  return row.Document({{"type", "KvCircleTapRotationWN"}, {"fields", f}});
}

Json RingLink(int k, float degrees) { return {{"neighbour", GridBoard::Ref("ring" + std::to_string(k))}, {"neighbourRotation", degrees}}; }

// One circle a step short of its target; a tap takes a quarter of a second under the lock.
MINIGAME_CONTRACT(KvCircleTapRotationWN,
                  {.board = TapCirclesBoard({{{"currentAngle", 270}, {"correctAngle", 0}}}),
                   .solve = [](MinigameHarness& h, KvCircleTapRotationWN&) { h.TapAt({-2, 0, 0}); },
                   .lock = [](MinigameHarness& h, KvCircleTapRotationWN&) { h.TapAt({-2, 0, 0}); }});

class TapCirclesTest : public MinigameHarness {
 public:
  KvCircleTapRotationWN* Board(const std::vector<Json>& entries, const Json& fields = Json::object()) {
    board = AuthorComponent<KvCircleTapRotationWN>(TapCirclesBoard(entries, fields));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Rings");
    AddStrayPuzzle();
    Note(board->onCompleted, "onCompleted");
    Note(board->onClick, "onClick");
    Note(board->onRotate, "onRotate");
    for (size_t k = 0; k < board->circle.size(); ++k) {
      Note(board->circle[k].onCorrect, "ring" + std::to_string(k) + " correct");
      Note(board->circle[k].onWrong, "ring" + std::to_string(k) + " wrong");
    }
    Step();
    return board;
  }
  void Clear() {
    for (const char* name : {"Cells", "Board", "Stray puzzle"}) scene().DestroyImmediate(scene().Find(name));
    journal.clear();
  }
  static engine::Vector3 At(int k) { return {-2.0f + 2.0f * float(k), 0, 0}; }
  float Z(int k) { return scene().Find("Ring" + std::to_string(k))->transform().localEulerAngles().z; }

  KvCircleTapRotationWN* board = nullptr;
};

TEST_F(TapCirclesTest, ATapTurnsTheCircleAndItsNeighboursByTheirAmountsAtTheirRates) {
  ASSERT_NE(Board({{{"correctAngle", 90}, {"neighbour", {RingLink(2, 180)}}}, {}, {}}), nullptr);
  TapEmpty();
  TapAt(At(0));
  EXPECT_TRUE(InputLocked());
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onRotate"));
  RunFor(0.125 - 3 * kFrame);  // the press frame made two steps (in the press and at its end)
  EXPECT_NEAR(Z(0), 45, 1e-3f);
  EXPECT_NEAR(Z(2), 36.87f, 1e-2f);  // 180 at the same rate: a quarter through its blend
  RunFor(0.125 + kFrame);
  EXPECT_EQ(Z(0), 90);
  EXPECT_THAT(TakeJournal(), ElementsAre("ring0 correct"));  // at the end of its own turn
  EXPECT_TRUE(InputLocked());  // the check waits for the slower turn
  RunFor(0.25);
  EXPECT_EQ(Z(2), 180);
  EXPECT_EQ(Z(1), 0);
  EXPECT_THAT(TakeJournal(), ElementsAre("ring2 wrong"));
  RunFor(2 * kFrame);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(board->circle[2].currentAngle, 180);
  EXPECT_TRUE(board->canRotate);
  input->MiniGameSkipped("Rings");  // changes nothing
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(TapCirclesTest, TrackedAnglesStayBelow360AndAreComparedExactly) {
  struct Case {
    float start, step, target;
    float tracked;
    bool correct;
  };
  const Case cases[] = {
      {270, 90, 0, 0, true},     // 360 is tracked as 0
      {270, 90, 360, 0, false},  // so a target of 360 is never met
      {0, -90, 270, 270, true},  // -90 is tracked as 270
      {0, 450, 90, 90, true},    // the step is taken modulo 360
      {0, 90, 90.5f, 90, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " + " << c.step);
    ASSERT_NE(Board({{{"currentAngle", c.start}, {"tapRotation", c.step}, {"correctAngle", c.target}}}), nullptr);
    TapEmpty();
    TapAt(At(0));
    RunFor(0.5);
    EXPECT_EQ(board->circle[0].currentAngle, c.tracked);
    EXPECT_EQ(Z(0), c.tracked);
    EXPECT_EQ(Count(c.correct ? "ring0 correct" : "ring0 wrong"), 1);
    EXPECT_EQ(Count("complete Rings"), c.correct ? 1 : 0);
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, 2);
    Clear();
  }
}

TEST_F(TapCirclesTest, ABoardIsWonOnlyAfterATapAndThenTakesNoMoreTaps) {
  // Solved as it starts; four taps of the first circle bring it round to its target again, the
  // second circle (its neighbour, a whole turn each time) stays solved.
  ASSERT_NE(Board({{{"neighbour", {RingLink(1, 360)}}}, {{"degreePerSec", 0}}}), nullptr);
  TapEmpty();
  RunFor(0.5);
  EXPECT_THAT(journal, IsEmpty());
  for (int tap = 0; tap < 3; ++tap) {
    TapAt(At(0));
    RunFor(0.5);
  }
  EXPECT_EQ(Count("complete Rings"), 0);
  TakeJournal();
  TapAt(At(0));
  RunFor(0.5);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onRotate", "ring1 correct", "ring0 correct", "onCompleted",
                                         "complete Rings"));
  EXPECT_FALSE(board->canRotate);
  TapAt(At(0));
  RunFor(0.5);
  EXPECT_EQ(Z(0), 0);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 6);
}

TEST_F(TapCirclesTest, WithoutItsOwnPressesOnlyWiringTurnsTheCircles) {
  ASSERT_NE(Board({{{"correctAngle", 90}}, {}}, {{"isUsingSelfController", false}}), nullptr);
  TapEmpty();
  TapAt(At(0));
  RunFor(0.5);
  EXPECT_EQ(Z(0), 0);
  EXPECT_THAT(journal, IsEmpty());
  const engine::MethodInfo* rotate = board->GetType().FindMethod("RotateCircle", 1);
  ASSERT_NE(rotate, nullptr);
  const engine::Value ring0 = engine::Value::FromObject(scene().Find("Ring0"));
  rotate->call(board, std::span<const engine::Value>(&ring0, 1));
  EXPECT_TRUE(InputUnlocked());  // wiring takes no lock
  const engine::Value ring1 = engine::Value::FromObject(scene().Find("Ring1"));
  rotate->call(board, std::span<const engine::Value>(&ring1, 1));  // still playing the first tap
  RunFor(0.5);
  EXPECT_EQ(Z(0), 90);
  EXPECT_EQ(Z(1), 0);
  EXPECT_THAT(journal, ElementsAre("onClick", "onRotate", "ring0 correct", "onCompleted", "complete Rings"));
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(TapCirclesTest, ATapCutShortByClosingTheZoneLandsItsTurns) {
  ASSERT_NE(Board({{{"correctAngle", 180}, {"neighbour", {RingLink(1, -180)}}}, {{"correctAngle", 180}}}), nullptr);
  TapEmpty();
  TapAt(At(0));
  RunFor(0.125);
  board->gameObject().SetActive(false);
  EXPECT_TRUE(InputUnlocked());
  board->gameObject().SetActive(true);
  EXPECT_EQ(Z(0), 90);
  EXPECT_EQ(Z(1), 180);
  EXPECT_EQ(board->circle[0].currentAngle, 90);
  EXPECT_EQ(board->circle[1].currentAngle, 180);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onRotate"));  // landed turns fire nothing
  TapAt(At(0));
  RunFor(0.75);
  EXPECT_EQ(Z(0), 180);
  EXPECT_EQ(Z(1), 0);
  EXPECT_EQ(Count("ring0 correct"), 1);
  EXPECT_EQ(Count("ring1 wrong"), 1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

}  // namespace
}  // namespace minigame_testing
