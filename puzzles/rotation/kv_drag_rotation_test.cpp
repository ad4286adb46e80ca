#include "puzzles/rotation/kv_drag_rotation.h"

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
using Direction = KvDragRotation::Direction;

// The dial "Dial" at the origin (no collider: a drag anywhere works it) and the board "Board",
// turned by 45 degrees, whose KvDragRotation turns it: steps of 90 at 360 degrees a second
// (a quarter of a second a turn) unless `fields` say otherwise.
std::string DragDialBoard(const Json& fields) {
  Json f{{"circle", GridBoard::Ref("dial")}, {"tapRotation", 90}, {"degreePerSec", 360}};
  for (auto& [key, value] : fields.items()) f[key] = value;
  return Json{{"objects",
               {{{"id", "dial"}, {"name", "Dial"}},
                {{"name", "Board"}, {"rotation", {0, 0, 45}}, {"components", {{{"type", "KvDragRotation"}, {"fields", f}}}}}}}}
      .dump();
}

// Up and to the right of the dial, dragged up and to the left: Right.
MINIGAME_CONTRACT(KvDragRotation, {.board = DragDialBoard({{"sequence", {"Right"}}}),
                                   .solve = [](MinigameHarness& h, KvDragRotation&) {
                                     h.PressAt({1, 1, 0});
                                     h.DragTo({0.4f, 1.6f, 0});
                                     h.ReleaseTouch();
                                   },
                                   .lock = [](MinigameHarness& h, KvDragRotation&) {
                                     h.PressAt({1, 1, 0});
                                     h.DragTo({0.4f, 1.6f, 0});
                                     h.ReleaseTouch();  // under the lock: not heard
                                   }});

class DragDialTest : public MinigameHarness {
 public:
  KvDragRotation* Board(const Json& fields) {
    board = AuthorComponent<KvDragRotation>(DragDialBoard(fields));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Dial");
    AddStrayPuzzle();
    Step();
    return board;
  }
  void Clear() {
    for (const char* name : {"Dial", "Board", "Stray puzzle"}) scene().DestroyImmediate(scene().Find(name));
    journal.clear();
    log.Clear();
  }
  float Z() { return scene().Find("Dial")->transform().localEulerAngles().z; }
  // One drag from `from` to `to` in one move, the finger lifted at once; the turn plays out.
  void Drag(engine::Vector3 from, engine::Vector3 to, double settle = 0.25 + 2 * kFrame) {
    PressAt(from);
    DragTo(to);
    ReleaseTouch();
    RunFor(settle);
  }
  // Right and Left drags from up and to the right of the dial.
  void Right() { Drag({1, 1, 0}, {0.4f, 1.6f, 0}); }
  void Left() { Drag({1, 1, 0}, {1.6f, 0.4f, 0}); }

  KvDragRotation* board = nullptr;
};

TEST_F(DragDialTest, ThePressPointsQuadrantDecidesWhichDragsTurnRight) {
  struct Case {
    engine::Vector3 press, finger;
    Direction d;
  };
  const Case cases[] = {
      {{1, 1, 0}, {0.4f, 1.6f, 0}, Direction::Right},   {{1, 1, 0}, {1.6f, 0.4f, 0}, Direction::Left},
      {{1, 1, 0}, {1, 1.6f, 0}, Direction::Right},       // equal x falls to Right
      {{1, -1, 0}, {1.6f, -0.4f, 0}, Direction::Right},  {{1, -1, 0}, {0.4f, -1.6f, 0}, Direction::Left},
      {{1, -1, 0}, {1, -1.6f, 0}, Direction::Left},      // neither x nor y above
      {{-1, 1, 0}, {-1.6f, 0.4f, 0}, Direction::Right},  {{-1, 1, 0}, {-0.4f, 1.6f, 0}, Direction::Left},
      {{-1, -1, 0}, {-0.4f, -1.6f, 0}, Direction::Right}, {{-1, -1, 0}, {-1.6f, -0.4f, 0}, Direction::Left},
      {{0, 1, 0}, {-0.6f, 0.8f, 0}, Direction::Right},   // on the axis: the left half's test
      {{1, 0, 0}, {1.2f, 0.6f, 0}, Direction::Right},    // on the axis: the lower half's test
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "press " << c.press.x << ", " << c.press.y << " finger " << c.finger.x << ", "
                                    << c.finger.y);
    ASSERT_NE(Board({{"sequence", {"Right", "Right"}}}), nullptr);
    TapEmpty();
    PressAt(c.press);
    DragTo(c.finger);
    EXPECT_TRUE(InputLocked());
    ASSERT_EQ(board->currSequence.size(), 1u);
    EXPECT_EQ(board->currSequence[0], c.d);
    RunFor(0.125 - 2 * kFrame);  // the drag's frame made two steps: in the drag and at its end
    EXPECT_NEAR(Z(), c.d == Direction::Right ? 45 : 315, 1e-3f);  // Right raises the z angle
    ReleaseTouch();
    RunFor(0.5);
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(Z(), c.d == Direction::Right ? 90 : 0);  // a Left is wrong here: the dial turns back
    EXPECT_EQ(stray->presses, 2);
    Clear();
  }
}

TEST_F(DragDialTest, AFingerCloserThanHalfAUnitToItsPressPointTurnsNothing) {
  ASSERT_NE(Board({{"sequence", {"Right"}}}), nullptr);
  TapEmpty();
  PressAt({1, 1, 0});
  DragTo({0.7f, 1.35f, 0}, 3);  // 0.46 away
  HoldFor(64);
  EXPECT_EQ(Z(), 0);
  EXPECT_TRUE(board->currSequence.empty());
  DragTo({0.6f, 1.4f, 0});  // 0.57 away: a turn, and another after it while the finger stays
  RunFor(0.75);
  ReleaseTouch();
  RunFor(0.5);
  EXPECT_EQ(Count("complete Dial"), 1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(DragDialTest, AWrongTurnTurnsTheDialBackToZeroAndTheSequenceStartsAgain) {
  ASSERT_NE(Board({{"sequence", {"Right", "Right", "Left"}}}), nullptr);
  TapEmpty();
  Right();
  Right();
  EXPECT_EQ(Z(), 180);
  Right();  // a third Right where a Left belongs
  EXPECT_TRUE(board->currSequence.empty());
  EXPECT_EQ(board->current, -1);
  RunFor(0.25);
  EXPECT_EQ(Z(), 0);  // by the dial's own angle, whatever the board object's
  EXPECT_THAT(journal, IsEmpty());

  Right();
  Right();
  EXPECT_THAT(journal, IsEmpty());
  Left();
  EXPECT_THAT(journal, ElementsAre("complete Dial"));
  EXPECT_EQ(Z(), 90);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 7);
}

TEST_F(DragDialTest, ATurnBeyondTheSequenceIsWrongAndFinishesNothingMore) {
  ASSERT_NE(Board({{"sequence", {"Right"}}}), nullptr);
  TapEmpty();
  Right();
  EXPECT_THAT(TakeJournal(), ElementsAre("complete Dial"));
  Right();  // nothing left to match
  RunFor(0.25);
  EXPECT_EQ(Z(), 0);
  EXPECT_TRUE(board->currSequence.empty());
  Right();  // the sequence again: matched, but the play has finished
  EXPECT_EQ(Z(), 90);
  EXPECT_THAT(journal, IsEmpty());
  Clear();

  ASSERT_NE(Board({{"sequence", Json::array()}}), nullptr);
  Right();
  RunFor(0.25);
  EXPECT_EQ(Z(), 0);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(DragDialTest, AStepOfWholeTurnsTurnsNothingAndNoRateTurnsAtOnce) {
  ASSERT_NE(Board({{"sequence", {"Right"}}, {"tapRotation", 720}}), nullptr);
  EXPECT_EQ(log.Count("KvDragRotation Board" + std::string(KvDragRotation::kNoTurnLog)), 1);
  TapEmpty();
  PressAt({1, 1, 0});
  DragTo({0.4f, 1.6f, 0});
  EXPECT_TRUE(InputUnlocked());
  ReleaseTouch();
  RunFor(0.5);
  EXPECT_EQ(Z(), 0);
  EXPECT_THAT(journal, IsEmpty());
  Clear();

  ASSERT_NE(Board({{"sequence", {"Right"}}, {"tapRotation", -270}, {"degreePerSec", 0}}), nullptr);
  PressAt({1, 1, 0});
  DragTo({0.4f, 1.6f, 0});  // Right by -270: the z angle falls by 270 at once
  EXPECT_EQ(Z(), 90);
  EXPECT_THAT(journal, ElementsAre("complete Dial"));  // the check sees the turn just recorded
  ReleaseTouch();
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(DragDialTest, ASkipFinishesTheCurrentMinigameOnce) {
  ASSERT_NE(Board({{"sequence", {"Right"}}}), nullptr);
  TapEmpty();
  input->MiniGameSkipped("Other");
  EXPECT_THAT(TakeJournal(), ElementsAre("complete Dial"));
  Right();
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

}  // namespace
}  // namespace minigame_testing
