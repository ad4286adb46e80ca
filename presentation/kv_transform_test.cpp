/*
 * Tests the two motion components by stepping simulated time and comparing poses at chosen
 * moments. The KvTransform tests cover its motions, delayed play, pointer modes and small setters;
 * the KvTransition tests cover turns, moves, scales and the input lock. Many waits are written as
 * a time less one kFrame, because the call that starts a motion already makes its first step.
 * Pointer tests go through the fixture's Press, Move and Release, so events reach the component by
 * way of the input code and not by direct calls.
 */
#include "presentation/kv_transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "level/level_test_fixture.h"
#include "presentation/kv_transition.h"

namespace level_testing {
namespace {

using engine::Vector3;
using engine::testing::ExpectNear;
using engine::testing::kFrame;

// Counts the firings of a scene event list.
int* Counter(KvEventSystem& events) {
  // Static storage keeps each counter valid for as long as a listener holds its pointer, even
  // after the test body has returned. Slots are reused in a ring: the 17th call takes the first
  // slot again and zeroes it, so one test can hold at most 16 counters.
  static int counts[16];
  static int next = 0;
  int* c = &counts[next++ % 16];
  *c = 0;
  // A new entry is appended, so entries already in the list keep their listeners.
  events.events.emplace_back();
  events.events.back().eventToInvoke.AddListener([c] { ++*c; });
  return c;
}

class KvTransformTest : public TouchFixture {
 protected:
  KvTransformTest() { Step(); }

  KvTransform* Piece(engine::SceneObject* parent = nullptr) {
    return Create("Piece", parent)->AddComponent<KvTransform>();
  }
  // Angles are read in the range from 0 to 360, so a turn of -90 from 0 shows as 270 and
  // expectations are written in that form.
  static float Z(const KvTransform* k) { return k->transform().localEulerAngles().z; }
};

TEST_F(KvTransformTest, AMoveSlidesFromWhereTheObjectIsAndRestartsFromTheCurrentPose) {
  engine::SceneObject* oldCell = Create("Old cell");
  engine::SceneObject* newCell = Create("New cell");
  newCell->transform().SetPosition({3, 0, 0});
  KvTransform* picture = Piece(oldCell);
  picture->moveToPosition = true;
  picture->moveToPositionTime = 0.25f;
  Step();  // started
  // The new parent keeps the world position: the picture stays at x 0 while the cell is at 3,
  // hence local -3. The target is the default newPosition, the cell's own origin, so the move is a
  // slide into the new cell.
  picture->transform().SetParent(&newCell->transform());
  ExpectNear(picture->transform().localPosition(), {-3, 0, 0});
  picture->MoveToPosition();
  // Half of 0.25 seconds covers half of the way from -3 to 0.
  RunFor(0.125 - kFrame);  // half the time, the call's step included
  ExpectNear(picture->transform().localPosition(), {-1.5f, 0, 0});
  // A second call goes from here, with the full time again.
  picture->MoveToPosition();
  // The second move starts at -1.5, so half of its time leaves -0.75. Had the first move gone on,
  // the picture would already be at 0.
  RunFor(0.125 - kFrame);
  ExpectNear(picture->transform().localPosition(), {-0.75f, 0, 0});
  RunFor(0.125);
  // Exact equality is meant: the fraction is cut to 1 on the last step, so the target is reached
  // without a remainder.
  EXPECT_EQ(picture->transform().localPosition(), Vector3(0, 0, 0));
  // The routine waits one frame after its last step, so the handle empties only now.
  RunFrames(1);
  EXPECT_FALSE(picture->moveCo);

  // In world space, and a move by an offset in local space.
  picture->moveToPositionSpace = KvTransform::Space::Global;
  // The picture is still a child of the cell at x 3, so a world target of (0, 2, 0) differs from a
  // local one, which would give a world x of 3.
  picture->newPosition = {0, 2, 0};
  picture->moveToPositionTime = 0;
  picture->MoveToPosition();
  EXPECT_EQ(picture->transform().position(), Vector3(0, 2, 0));
  // The offset is added to the local position (-3, 2, 0) and gives (-2, 3, 0), which is (1, 3, 0)
  // in the world. The default time of 0 applies it inside the call.
  picture->moveForPosition = {1, 1, 0};
  picture->MoveFor();
  EXPECT_EQ(picture->transform().position(), Vector3(1, 3, 0));
}

TEST_F(KvTransformTest, FullTurnsGoTheirWayInHalvesAndEndAtTheStartOrientation) {
  struct Case {
    KvTransform::Direction dir;
    float quarter;  // z after a quarter of a turn
  };
  // Both directions start at 30 degrees, so an end at 30 shows a return to the start and not a
  // reset to 0. A CCW quarter is -90, written as 270.
  for (Case c : {Case{KvTransform::Direction::CW, 90}, Case{KvTransform::Direction::CCW, 270}}) {
    SCOPED_TRACE(int(c.dir));
    KvTransform* k = Piece();
    k->transform().SetLocalEulerAngles({0, 0, 30});
    k->fullRotateDir = c.dir;
    k->numberOfRotations = 2;
    k->rotateFullCircleTime = 1;
    k->RotateFullCircle();
    // A quarter of a second lies in the middle of the first half turn: 120 degrees for CW and 300
    // for CCW, which tells the directions apart.
    RunFor(0.25 - kFrame);
    EXPECT_NEAR(Z(k), std::fmod(30 + c.quarter, 360.0f), 1e-3f);
    // At 0.75 seconds the second half turn is half done, so the way of that half is checked too:
    // 300 for CW, and 840 less two turns, 120, for CCW.
    RunFor(0.5);
    EXPECT_NEAR(Z(k), std::fmod(30 + 3 * c.quarter, 360.0f), 1e-3f);
    RunFor(1.25);  // 2 s in all
    EXPECT_NEAR(Z(k), 30, 1e-3f);
    EXPECT_TRUE(k->rotationCo);  // the end is seen at the next step
    Step();
    EXPECT_NEAR(Z(k), 30, 1e-3f);
    EXPECT_FALSE(k->rotationCo);
    k->gameObject().SetActive(false);
  }
}

TEST_F(KvTransformTest, EndlessTurnsRunUntilTheObjectIsDisabledAndNeedATime) {
  KvTransform* k = Piece();
  k->rotateFullCircleDontStop = true;
  k->rotateFullCircleTime = 0.5f;
  k->fullRotateDir = KvTransform::Direction::CW;
  k->RotateFullCircle();
  // Twenty turns of half a second, while numberOfRotations is still 0: the count does not bound an
  // endless turn.
  RunFor(10);
  EXPECT_TRUE(k->rotationCo);
  k->gameObject().SetActive(false);
  EXPECT_FALSE(k->rotationCo);

  // Without a time per turn an endless turn would never wait a frame: it does not start.
  k->gameObject().SetActive(true);
  // An angle other than 0 shows that the refused call leaves the orientation as it was.
  k->transform().SetLocalEulerAngles({0, 0, 10});
  k->rotateFullCircleTime = 0;
  k->RotateFullCircle();
  EXPECT_FALSE(k->rotationCo);
  EXPECT_EQ(Z(k), 10);
  EXPECT_EQ(log.CountContaining("endless full turns need a positive rotateFullCircleTime", engine::LogLevel::Warning),
            1);
  // A bounded number of turns without time ends at once, turning nothing.
  k->rotateFullCircleDontStop = false;
  // With so many turns, a wait in any of them would leave the handle set after the call; it is
  // empty at once.
  k->numberOfRotations = 1000000;
  k->RotateFullCircle();
  EXPECT_FALSE(k->rotationCo);
  EXPECT_EQ(Z(k), 10);
}

TEST_F(KvTransformTest, TurnsByAndToAnAngle) {
  KvTransform* k = Piece();
  k->transform().SetLocalEulerAngles({0, 0, 20});
  k->rotateOnceDegree = 40;
  k->rotateOnceTime = 0.5f;
  k->RotateOnce();
  // Half of a 40 degree turn from 20 gives 40; the full turn ends at 60.
  RunFor(0.25 - kFrame);
  EXPECT_NEAR(Z(k), 40, 1e-3f);
  RunFor(0.5);
  EXPECT_NEAR(Z(k), 60, 1e-3f);
  // Turning to an angle replaces a running turn in the rotation channel.
  k->rotateOnceTime = 10;
  k->RotateOnce();
  k->rotateToDegreeDegree = 90;
  k->rotateToDegreeTime = 0;
  k->RotateToDegree();
  EXPECT_NEAR(Z(k), 90, 1e-3f);
  // A turn left running would have written again by now and put z at about 62, so staying at 90
  // shows that it was stopped.
  RunFor(0.5);
  EXPECT_NEAR(Z(k), 90, 1e-3f);
}

TEST_F(KvTransformTest, AScaleWithoutTimeFinishesInsideTheCallAndATimedOneAFrameAfterItsLastStep) {
  KvTransform* k = Piece();
  int* finished = Counter(k->onScaleToFinish);
  k->scale = {2, 2, 1};
  // No scaleToTime is set yet, so the scale and its event both happen before the call returns.
  k->Scale();
  EXPECT_EQ(k->transform().localScale(), Vector3(2, 2, 1));
  EXPECT_EQ(*finished, 1);

  k->scale = {1, 1, 1};
  k->scaleToTime = 0.25f;
  k->Scale();
  // The last step has set the scale, but the event waits for the frame after it, so the count is
  // still 1.
  RunFor(0.25 - kFrame);
  EXPECT_EQ(k->transform().localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(*finished, 1);
  Step();
  EXPECT_EQ(*finished, 2);
}

TEST_F(KvTransformTest, PlayOnStartAndPlayOnEnableWithADelayPlayTwiceBothADelayLater) {
  engine::SceneObject* o = Create("Lamp");
  // The component is added while the object is inactive, so the flags and the delay are in place
  // before OnEnable and Start run.
  o->SetActive(false);
  auto* k = o->AddComponent<KvTransform>();
  k->playOnStart = true;
  k->playOnEnable = true;
  k->delayOnStart = 1;
  int* played = Counter(k->onPlay);
  o->SetActive(true);
  RunFor(1 - kFrame);
  EXPECT_EQ(*played, 0);
  // One play comes from OnEnable and one from Start, as each starts a delay of its own and neither
  // replaces the other.
  RunFrames(2);
  EXPECT_EQ(*played, 2);
}

TEST_F(KvTransformTest, DraggingInTheBoxBetweenTheMarkersAndBack) {
  engine::SceneObject* o = RoomObject("Slider", 0, 0);
  auto* k = o->AddComponent<KvTransform>();
  o->GetComponent<InteractableCollection>()->GetInteractables();
  engine::SceneObject* from = Create("From");
  from->transform().SetPosition({-1, 0, 0});
  engine::SceneObject* to = Create("To");
  to->transform().SetPosition({2, 1, 0});
  k->dragg = true;
  k->startPosition = from;
  k->endPosition = to;
  int* downs = Counter(k->onMouseDown);
  int* ups = Counter(k->onMouseUp);
  Step();
  // The box is worked out in Play, and playOnStart is off, so without this call the limits would
  // stay at their defaults.
  k->Play();
  EXPECT_EQ(k->xLimits, engine::Vector2(-1, 2));
  EXPECT_EQ(k->yLimits, engine::Vector2(0, 1));

  Press(Px(0, 0));
  EXPECT_EQ(*downs, 1);
  // Only x is outside the box here and is cut to 2; the next move is outside on both axes and
  // stops at the corner (-1, 0).
  Move(Px(5, 0.5f));
  ExpectNear(k->transform().position(), {2, 0.5f, 0});
  Move(Px(-3, -3));
  ExpectNear(k->transform().position(), {-1, 0, 0});
  // Inside the box the object goes right to the pointer, with no offset kept from the press.
  Move(Px(0.5f, 0.25f));
  ExpectNear(k->transform().position(), {0.5f, 0.25f, 0});
  Release();
  EXPECT_EQ(*ups, 1);
  // The release returns the object to the From marker. Neither has a parent offset that would make
  // local and world positions differ.
  ExpectNear(k->transform().position(), {-1, 0, 0});
}

TEST_F(KvTransformTest, WithoutCanFollowCursorPressesAndReleasesDoNothingButDragsStillMove) {
  engine::SceneObject* o = RoomObject("Token", 0, 0);
  auto* k = o->AddComponent<KvTransform>();
  o->GetComponent<InteractableCollection>()->GetInteractables();
  engine::SceneObject* home = Create("Home");
  home->transform().SetLocalPosition({-2, -2, 0});
  k->followCursor = true;
  k->resetPosition = home;
  int* downs = Counter(k->onMouseDown);
  int* ups = Counter(k->onMouseUp);
  k->CanFollowCursor(false);
  Step();

  Press(Px(0, 0));
  Move(Px(1, 1));
  // The drag still moves the object, since MouseDrag does not check canFollowCursor.
  ExpectNear(k->transform().position(), {1, 1, 0});
  Release();
  EXPECT_EQ(*downs, 0);
  EXPECT_EQ(*ups, 0);
  ExpectNear(k->transform().position(), {1, 1, 0});  // no return on release

  // With it, the release puts the object on the reset position; bounds confine the drag.
  k->CanFollowCursor(true);
  engine::SceneObject* area = Create("Area");
  area->transform().SetPosition({1, 1, 1});  // behind the token
  auto* box = area->AddComponent<engine::BoxCollider2D>();
  // A size of 2 around (1, 1) covers 0 to 2 on both axes, so the pointer at x 3.5 is held at 2
  // while y 1.5 is kept.
  box->SetSize({2, 2});
  k->bounds = box;
  Press(Px(1, 1));
  Move(Px(3.5f, 1.5f));
  ExpectNear(k->transform().position(), {2, 1.5f, 1});  // the nearest point of the box, its z too
  Release();
  EXPECT_EQ(*downs, 1);
  EXPECT_EQ(*ups, 1);
  ExpectNear(k->transform().localPosition(), {-2, -2, 0});
}

TEST_F(KvTransformTest, FollowingAnotherObjectAndCopyingItsVisibility) {
  engine::SceneObject* o = RoomObject("Shadow", 0, 0);
  auto* k = o->AddComponent<KvTransform>();
  o->GetComponent<InteractableCollection>()->GetInteractables();
  engine::SceneObject* lead = Create("Lead");
  lead->transform().SetPosition({1.5f, -1, 0});
  k->followObject = true;
  k->objToFollow = lead;
  Step();
  Press(Px(0, 0));
  // The pointer's own position plays no part: any drag event puts the object where the lead is.
  Move(Px(0.25f, 0));
  ExpectNear(k->transform().position(), {1.5f, -1, 0});
  // Only while the lead is active, when asked.
  k->followIfObjectIsActive = true;
  // The lead is switched off and then moved, so an object that still followed would be found at
  // (3, 3).
  lead->SetActive(false);
  lead->transform().SetPosition({3, 3, 0});
  Move(Px(0.5f, 0));
  ExpectNear(k->transform().position(), {1.5f, -1, 0});
  // copyVisibility is off here; followObject alone makes the release copy the state.
  Release();
  EXPECT_FALSE(o->activeSelf());  // the release copies the lead's state

  // FollowObject moves the other object here.
  o->SetActive(true);
  k->FollowObject(lead);
  ExpectNear(lead->transform().position(), k->transform().position());
}

TEST_F(KvTransformTest, SmallSetters) {
  KvTransform* k = Piece();
  k->transform().SetLocalScale({2, 3, 4});
  k->SetScaleXAxis(5);
  k->SetScaleYAxis(6);
  // z keeps its 4, as each setter changes one axis.
  EXPECT_EQ(k->transform().localScale(), Vector3(5, 6, 4));
  // (0, 0, 1, 1) normalised: a quarter turn about z.
  k->RotateObjectToAngle(1);
  EXPECT_NEAR(Z(k), 90, 1e-3f);
  // Without normalising, the squares would add up to 2.
  const engine::Quaternion q = k->transform().localRotation();
  EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-5f);
}

// ---- KvTransition ----

class KvTransitionTest : public TouchFixture {
 protected:
  KvTransitionTest() {
    Step();
    transition = CreateWith<KvTransition>("Dial");
    transition->duration = 0.5f;
  }
  float Z() const { return transition->transform().localEulerAngles().z; }
  KvTransition* transition = nullptr;
};

TEST_F(KvTransitionTest, ASnapStopsARunningTurnWhileTheInputStaysLockedForTheDuration) {
  transition->Rotate(90);
  // The test reads false as locked: it is false while the duration of the turn runs and true
  // afterwards.
  EXPECT_FALSE(input->isBlockerActive());
  RunFor(0.25 - kFrame);
  EXPECT_NEAR(Z(), 45, 1e-3f);
  transition->SetRotation(0);
  EXPECT_EQ(Z(), 0);
  // At 0.375 of 0.5 seconds the turn would have passed 45 degrees; the angle stays at 0, yet the
  // lock holds.
  RunFor(0.125);
  EXPECT_EQ(Z(), 0);
  EXPECT_FALSE(input->isBlockerActive());
  // By now about 0.625 seconds have passed since Rotate. The lock is over, so it counts from that
  // call; a fresh half second from SetRotation would still be running.
  RunFor(0.25);
  EXPECT_TRUE(input->isBlockerActive());
  // A turn runs its whole duration otherwise.
  transition->Rotate(-30);
  // A turn to -30 reads as 330.
  RunFor(0.6);
  EXPECT_NEAR(Z(), 330, 1e-3f);
}

TEST_F(KvTransitionTest, MovesAndScalesOverTheDurationAndNothingWithoutOne) {
  // Both run at the same time: half of the duration gives x 1 on the way from 0 to 2, and scale 2
  // between 1 and 3.
  transition->Move({2, 0, 0});
  transition->Scale({3, 3, 3});
  RunFor(0.25 - kFrame);
  ExpectNear(transition->transform().localPosition(), {1, 0, 0});
  ExpectNear(transition->transform().localScale(), {2, 2, 2});
  RunFor(0.3);
  EXPECT_EQ(transition->transform().localPosition(), Vector3(2, 0, 0));
  EXPECT_EQ(transition->transform().localScale(), Vector3(3, 3, 3));

  // With no duration the calls change nothing, while KvTransform sets the end value at once in
  // that case.
  transition->SetDuration(0);
  transition->Move({0, 0, 0});
  transition->Rotate(45);
  RunFor(0.5);
  EXPECT_EQ(transition->transform().localPosition(), Vector3(2, 0, 0));
  EXPECT_EQ(Z(), 0);
}

}  // namespace
}  // namespace level_testing
