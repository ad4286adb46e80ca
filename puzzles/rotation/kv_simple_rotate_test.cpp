#include "puzzles/rotation/kv_simple_rotate.h"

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

// The pressed object "Knob" (a 1 x 1 box at the origin) turns "Dial" at (3, 0); "Other" is a box
// at (-3, 0). Its events: one at once, one after half a second (announcing "spoken").
std::string SimpleRotateBoard(float angle, float lerpTime, bool useTasks = false) {
  return Json{{"objects",
               {{{"id", "dial"}, {"name", "Dial"}, {"position", {3, 0, 0}}},
                {{"name", "Other"}, {"position", {-3, 0, 0}}, {"components", {{{"type", "BoxCollider2D"}}}}},
                {{"name", "Knob"},
                 {"components",
                  {{{"type", "BoxCollider2D"}},
                   {{"type", "KvSimpleRotate"},
                    {"fields",
                     {{"useTasks", useTasks},
                      {"objectToRotate", GridBoard::Ref("dial")},
                      {"angle", angle},
                      {"lerpTime", lerpTime},
                      {"eventsToInvoke", {{{"delayTime", 0}}, {{"delayTime", 0.5}, {"reactionId", {"spoken"}}}}}}}}}}}}}}
      .dump();
}

// Nothing to solve; its relative turn locks input through the hub's timer, not as a held lock.
MINIGAME_CONTRACT(KvSimpleRotate, {.board = SimpleRotateBoard(30, 0.5f)});

class SimpleRotateTest : public MinigameHarness {
 public:
  KvSimpleRotate* Board(float angle, float lerpTime, bool useTasks = false) {
    knob = AuthorComponent<KvSimpleRotate>(SimpleRotateBoard(angle, lerpTime, useTasks));
    if (!knob) return nullptr;
    AddStrayPuzzle();
    const char* names[] = {"event now", "event later"};
    for (size_t i = 0; i < 2; ++i)
      knob->eventsToInvoke[i].eventToTrigger.AddListener([this, n = names[i]] { journal.push_back(n); });
    Step();
    return knob;
  }
  float DialZ() { return scene().Find("Dial")->transform().localEulerAngles().z; }

  KvSimpleRotate* knob = nullptr;
};

TEST_F(SimpleRotateTest, WithoutATimeEveryPressSetsTheAbsoluteAngleAndStartsTheEvents) {
  ASSERT_NE(Board(30, 0), nullptr);
  TapEmpty();
  TapAt({-3, 0, 0});  // another object
  EXPECT_EQ(DialZ(), 0);
  EXPECT_THAT(journal, IsEmpty());
  for (int press = 0; press < 2; ++press) {
    TapAt({0, 0, 0});
    EXPECT_EQ(DialZ(), 30);
    EXPECT_THAT(TakeJournal(), ElementsAre("event now"));
    RunFor(0.5);
    EXPECT_THAT(TakeJournal(), ElementsAre("event later"));
  }
  EXPECT_THAT(TakeHeard(), IsEmpty());  // the entries' reaction ids are not announced
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(SimpleRotateTest, ARelativeTurnAddsItsAngleOverItsTimeWithInputLockedMeanwhile) {
  ASSERT_NE(Board(90, 0.5f), nullptr);
  std::vector<float> seen;
  for (int press = 0; press < 4; ++press) {
    PressAt({0, 0, 0});
    EXPECT_TRUE(InputLocked());
    RunFor(0.25 - kFrame);
    EXPECT_NEAR(engine::mathf::DeltaAngle(float(90 * press), DialZ()), 45, 0.5f);
    ReleaseTouch();  // not heard: the lock holds
    RunFor(0.25 + kFrame);
    EXPECT_TRUE(InputUnlocked());
    seen.push_back(DialZ());
  }
  EXPECT_EQ(seen, (std::vector<float>{90, 180, 270, 0}));  // four quarter turns: back where it began
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(SimpleRotateTest, WithUseTasksPressesDoNothingButWiringStillTurns) {
  ASSERT_NE(Board(30, 0.25f, true), nullptr);
  TapAt({0, 0, 0});
  EXPECT_EQ(DialZ(), 0);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_THAT(journal, IsEmpty());
  knob->SetAngle(120);
  EXPECT_EQ(DialZ(), 120);
  knob->LerpForAngle(999);  // the argument plays no part
  RunFor(0.5);
  EXPECT_EQ(DialZ(), 150);
  knob->SetLerpSpeed(0);
  knob->LerpForAngle(0);  // no time: the turn lands at once
  EXPECT_EQ(DialZ(), 180);
}

}  // namespace
}  // namespace minigame_testing
