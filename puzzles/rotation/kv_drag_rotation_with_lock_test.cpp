#include "puzzles/rotation/kv_drag_rotation_with_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::kFrame;

// The knob "Knob" (a 1 x 1 box at the origin, turned to `angle`) carries the component with
// `fields`; "Stop", a 1 x 1 box at (0, -2), is its blocking collider.
std::string KnobBoard(const Json& fields, float angle = 0) {
  Json f{{"onHitStopRotate", GridBoard::Ref("stop")}};
  for (auto& [key, value] : fields.items()) f[key] = value;
  return Json{{"objects",
               {{{"id", "stop"}, {"name", "Stop"}, {"position", {0, -2, 0}}, {"components", {{{"type", "BoxCollider2D"}}}}},
                {{"name", "Knob"},
                 {"rotation", {0, 0, angle}},
                 {"components", {{{"type", "BoxCollider2D"}}, {{"type", "KvDragRotationWithLock"}, {"fields", f}}}}}}}}
      .dump();
}

// A clockwise drag of a quarter turn passes the target at -60.
MINIGAME_CONTRACT(KvDragRotationWithLock,
                  {.board = KnobBoard({{"correctAngle", -60}, {"allowedAngleOffset", 5}}),
                   .solve = [](MinigameHarness& h, KvDragRotationWithLock&) {
                     h.PressAt({0.4f, 0, 0});
                     h.DragAround({0, 0, 0}, -90, 9);
                     h.HoldFor(20);
                     h.ReleaseTouch();
                   }});

class KnobTest : public MinigameHarness {
 public:
  KvDragRotationWithLock* Board(const Json& fields, float angle = 0) {
    knob = AuthorComponent<KvDragRotationWithLock>(KnobBoard(fields, angle));
    if (!knob) return nullptr;
    AddMarker(&knob->gameObject(), "Knob");
    AddStrayPuzzle();
    for (auto [list, name] : {std::pair{&knob->onClick, "onClick"}, {&knob->onStartDrag, "onStartDrag"},
                              {&knob->onEndDrag, "onEndDrag"}, {&knob->onFinish, "onFinish"}})
      Note(*list, name);
    Step();
    return knob;
  }
  void Clear() {
    for (const char* name : {"Stop", "Knob", "Stray puzzle"}) scene().DestroyImmediate(scene().Find(name));
    journal.clear();
  }
  float Z() { return knob->transform().eulerAngles().z; }
  // The finger goes `degrees` further around the knob in one move per 10 degrees, then rests
  // until the easing has ended.
  void Around(float degrees) {
    DragAround({0, 0, 0}, degrees, std::max(1, int(std::abs(degrees) / 10)));
    HoldFor(20);
  }

  KvDragRotationWithLock* knob = nullptr;
};

TEST_F(KnobTest, TheKnobFollowsOnlyInItsOwnDirection) {
  struct Case {
    const char* side;
    float first, back, again;  // finger turns
    float afterFirst, afterBack, afterAgain;  // knob angles
  };
  const Case cases[] = {
      // back the other way: the knob stays; the next move its own way picks up from there
      {"CW", -40, 30, -40, 320, 320, 310},
      {"CCW", 40, -30, 40, 40, 40, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    ASSERT_NE(Board({{"side", c.side}, {"correctAngle", 135}, {"allowedAngleOffset", 1}}), nullptr);
    TapEmpty();
    PressAt({0.4f, 0, 0});
    Around(c.first);
    EXPECT_NEAR(Z(), c.afterFirst, 1e-3f);
    Around(c.back);
    EXPECT_NEAR(Z(), c.afterBack, 1e-3f);
    Around(c.again);
    EXPECT_NEAR(Z(), c.afterAgain, 1e-3f);
    ReleaseTouch();
    input->MiniGameSkipped("Knob");  // changes nothing
    EXPECT_THAT(journal, ElementsAre("onClick", "onStartDrag", "onEndDrag"));
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, 2);
    Clear();
  }
  // The finger jumps to the far side: exactly half a turn either way counts as counter-clockwise.
  for (auto [side, after] : {std::pair{"CW", 0.0f}, {"CCW", 180.0f}}) {
    SCOPED_TRACE(side);
    ASSERT_NE(Board({{"side", side}, {"correctAngle", 270}, {"allowedAngleOffset", 1}}), nullptr);
    PressAt({0.4f, 0, 0});
    DragTo({-0.4f, 0, 0});
    HoldFor(20);
    EXPECT_NEAR(Z(), after, 1e-3f);
    ReleaseTouch();
    Clear();
  }
}

TEST_F(KnobTest, AReleaseStopsTheKnobWhereItsEasingHadGot) {
  ASSERT_NE(Board({{"correctAngle", 135}, {"allowedAngleOffset", 1}}), nullptr);
  TapEmpty();
  PressAt({0.4f, 0, 0});
  DragAround({0, 0, 0}, -60, 1);
  ReleaseTouch();
  const float stopped = Z();
  EXPECT_GT(stopped, 300);
  EXPECT_LT(stopped, 359);
  RunFor(0.5);
  EXPECT_EQ(Z(), stopped);
  EXPECT_THAT(journal, ElementsAre("onClick", "onStartDrag", "onEndDrag"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(KnobTest, TheFingerReachingTheBlockingColliderEndsTheDrag) {
  ASSERT_NE(Board({{"correctAngle", 135}, {"allowedAngleOffset", 1}}), nullptr);
  TapEmpty();
  PressAt({0.4f, 0, 0});
  DragTo({0.4f, -1.45f, 0}, 3);  // clockwise, short of "Stop"
  HoldFor(20);
  const float held = Z();
  EXPECT_NEAR(held, 360 - 74.6f, 0.5f);
  DragTo({0.4f, -2, 0});  // onto "Stop": the drag is over
  DragTo({0.4f, 0.4f, 0}, 4);  // back over the knob, still down: nothing resumes
  DragTo({0.4f, -1.45f, 0}, 4);
  HoldFor(20);
  EXPECT_EQ(Z(), held);
  ReleaseTouch();
  EXPECT_THAT(journal, ElementsAre("onClick", "onStartDrag"));  // no drag to end at the release
  EXPECT_FALSE(knob->rotate);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(KnobTest, ReachingTheTargetMidEasingSnapsTheKnobAndFinishesAfterATenthOfASecond) {
  ASSERT_NE(Board({{"correctAngle", -30}, {"allowedAngleOffset", 5}}), nullptr);
  TapEmpty();
  PressAt({0.4f, 0, 0});
  DragAround({0, 0, 0}, -90, 1);  // aims at 270; the easing passes 335 on the way
  ASSERT_TRUE(RunUntil([&] { return !knob->canRotate; }, 0.25));
  EXPECT_LE(Z(), 335);
  EXPECT_GT(Z(), 320);
  DragAround({0, 0, 0}, -30, 3);  // the finger goes on: the knob no longer follows
  EXPECT_EQ(Count("complete Knob"), 0);
  RunFor(0.1);
  EXPECT_EQ(Z(), 330);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onStartDrag", "onFinish", "complete Knob"));
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ElementsAre("onEndDrag"));

  // Closed: another drag takes the knob nowhere and nothing finishes again.
  PressAt({0.4f, 0, 0});
  Around(-90);
  ReleaseTouch();
  EXPECT_EQ(Z(), 330);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(KnobTest, ASnapCutShortByClosingTheZoneLetsTheKnobBeTurnedOntoItAgain) {
  ASSERT_NE(Board({{"correctAngle", -30}, {"allowedAngleOffset", 5}}), nullptr);
  TapEmpty();
  PressAt({0.4f, 0, 0});
  DragAround({0, 0, 0}, -30, 3);
  ASSERT_TRUE(RunUntil([&] { return !knob->canRotate; }, 0.25));
  knob->gameObject().SetActive(false);
  knob->gameObject().SetActive(true);
  RunFor(0.5);
  EXPECT_EQ(Count("complete Knob"), 0);
  ReleaseTouch();
  PressAt({0.4f, 0, 0});
  DragAround({0, 0, 0}, -5, 1);
  RunFor(0.5);
  EXPECT_EQ(Z(), 330);
  EXPECT_EQ(Count("complete Knob"), 1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(KnobTest, NoEasingTimeTurnsTheKnobOntoTheFingerAtOnce) {
  ASSERT_NE(Board({{"goToMouseDirTime", 0}, {"correctAngle", 180}, {"allowedAngleOffset", 1}}, 90), nullptr);
  TapEmpty();
  PressAt({0.4f, 0, 0});
  DragAround({0, 0, 0}, -20, 1);
  EXPECT_NEAR(Z(), 70, 1e-3f);
  ReleaseTouch();
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

}  // namespace
}  // namespace minigame_testing
