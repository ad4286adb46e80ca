#include "level/interactables/simple_rotatable_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "level/interactables/swipe_object.h"
#include "level/interactables/target_shooting_object.h"
#include "level/interactables/target_spot_object.h"
#include "level/level_test_fixture.h"

namespace level_testing {
namespace {

using Interfaces::Interactable::SimpleRotatableObject;
using Interfaces::Interactable::SwipeObject;
using Interfaces::Interactable::TargetShootingObject;
using Interfaces::Interactable::TargetSpotObject;

class GestureTest : public TouchFixture {
 public:
  GestureTest() { interaction->interactionCamera = camera; }
  template <class T>
  T* Gesture(const std::string& name, float x, float y, float boxSize = 1) {
    engine::SceneObject* o = RoomObject(name, x, y);
    o->GetComponent<engine::BoxCollider2D>()->SetSize({boxSize, boxSize});
    T* t = o->AddComponent<T>();
    o->GetComponent<InteractableCollection>()->GetInteractables();
    return t;
  }
  float ZAngle(const engine::Component* c) const { return c->transform().eulerAngles().z; }
};

TEST_F(GestureTest, ARotatableTurnsWithTheFingerKeepingTheAngleItWasGrabbedAt) {
  auto* wheel = Gesture<SimpleRotatableObject>("Wheel", 0, 0, 3);
  wheel->transform().SetEulerAngles({0, 0, 30});
  Step();
  Press(Px(1, 0));  // grabbed along the screen's x axis, 30 degrees off the object's right axis
  EXPECT_NEAR(wheel->angleOffset, 30, 1e-3f);
  EXPECT_NEAR(ZAngle(wheel), 30, 1e-3f);
  Move(Px(0, 1));
  EXPECT_NEAR(ZAngle(wheel), 120, 1e-3f);
  Move(Px(-1, -1));
  EXPECT_NEAR(ZAngle(wheel), 255, 1e-3f);
  engine::testing::ExpectNear(wheel->transform().position(), {0, 0, 0});  // about its own position
  Release();
  Press(Px(0, 1));  // a new grab keeps the angle reached
  Move(Px(-1, 0));
  EXPECT_NEAR(ZAngle(wheel), 345, 1e-3f);
}

TEST_F(GestureTest, ASwipeRecordsItsStartAndRaisesNoEvent) {
  auto* swipe = Gesture<SwipeObject>("Curtain", 0, 0);
  int events = 0;
  bus->interactableClicked.AddListener([&events](InteractableObject*) { ++events; });
  Step();
  Press(Px(0.25f, 0));
  EXPECT_TRUE(swipe->startedSwipe);
  engine::testing::ExpectNear(engine::Vector2(swipe->mouseStartPosition), {0.25f, 0});
  Move(Px(2, 0));
  Move(Px(3, 0));
  Release();
  EXPECT_FALSE(swipe->startedSwipe);
  EXPECT_EQ(log.Count("MouseDown"), 1);
  EXPECT_EQ(log.Count("MouseDrag"), 2);
  EXPECT_EQ(log.Count("MouseUp"), 1);
  EXPECT_EQ(events, 0);
}

// A dart at (-4, 0) aimed at an anchor 8 units to its right, with two target spots on its way.
class ShootingTest : public GestureTest {
 public:
  ShootingTest() {
    dart = Gesture<TargetShootingObject>("Dart", -4, 0);
    dart->anchorPosition = {4, 0, 0};
    dart->speed = 8;
    Spot("decoy", -1);
    Spot("target", 2);
    Step();
  }
  void Spot(const std::string& name, float x) {
    TargetSpotObject* spot = Gesture<TargetSpotObject>(name, x, 0);
    spot->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  }
  TargetShootingObject* dart = nullptr;
};

TEST_F(ShootingTest, AShotFliesPastOtherSpotsAndStopsOnTheTarget) {
  Press(Px(-4, 0));
  ASSERT_TRUE(dart->anchor);
  EXPECT_EQ(dart->anchor->name(), "anchor");
  EXPECT_EQ(&dart->anchor->transform().parent()->gameObject(), &dart->gameObject());
  engine::testing::ExpectNear(dart->anchor->transform().position(), {4, 0, 0});
  Release();
  EXPECT_TRUE(dart->isFired);
  EXPECT_EQ(dart->anchor->transform().parent(), nullptr);
  EXPECT_EQ(log.Count("Fire"), 1);
  RunFor(0.5);  // 4 units: past the decoy, not yet at the target
  EXPECT_TRUE(dart->isFired);
  EXPECT_GT(dart->transform().position().x, -0.5f);
  RunFor(0.5);
  EXPECT_FALSE(dart->isFired);
  EXPECT_FALSE(dart->anchor);
  const float stop = dart->transform().position().x;
  EXPECT_GE(stop, 1);  // the boxes touch once the centres are a unit apart
  EXPECT_LT(stop, 1.5f);
  RunFor(0.5);
  EXPECT_FLOAT_EQ(dart->transform().position().x, stop);
  EXPECT_EQ(log.Count("OnEnterTriggerInteractable: decoy"), 1);
  EXPECT_EQ(log.Count("OnEnterTriggerInteractable: target"), 1);
}

TEST_F(ShootingTest, WithoutItsTargetAShotEndsAtTheAnchorWhichTurnedWithTheAim) {
  dart->targetId = "elsewhere";
  Press(Px(-4, 0));
  Move(Px(-4, 1));  // aimed straight up: the anchor turns with the dart
  EXPECT_NEAR(ZAngle(dart), 90, 1e-3f);
  engine::testing::ExpectNear(dart->anchor->transform().position(), {-4, 8, 0}, 1e-3f);
  Release();
  RunFor(1.5);
  EXPECT_FALSE(dart->isFired);
  EXPECT_FALSE(dart->anchor);
  EXPECT_LT((dart->transform().position() - engine::Vector3{-4, 8, 0}).sqrMagnitude(),
            TargetShootingObject::kArrivedSqrDistance);

  dart->gameObject().SetActive(false);  // enabled again: back where it started
  dart->gameObject().SetActive(true);
  engine::testing::ExpectNear(dart->transform().position(), {-4, 0, 0});
  EXPECT_NEAR(dart->transform().eulerAngles().z, 0, 1e-3f);
}

// Caught in flight, the dart takes no press, turn or release: it flies on to its anchor (which a
// new press would have put on the flying dart, to fly away ahead of it) and stops on the target.
TEST_F(ShootingTest, ATouchDuringAFlightIsIgnored) {
  dart->targetId = "elsewhere";
  Press(Px(-4, 0));
  Release();
  Step();
  engine::Ref<engine::SceneObject> first = dart->anchor;
  const engine::Vector3 at = dart->transform().position();
  Press(Px(at.x, at.y));
  Move(Px(at.x, at.y + 1));  // would aim straight up
  EXPECT_EQ(dart->anchor, first);
  EXPECT_NEAR(ZAngle(dart), 0, 1e-3f);
  Release();
  EXPECT_EQ(log.Count("Fire"), 1);
  RunFor(1.5);
  EXPECT_FALSE(dart->isFired);
  EXPECT_FALSE(first);
  EXPECT_LT((dart->transform().position() - engine::Vector3{4, 0, 0}).sqrMagnitude(),
            TargetShootingObject::kArrivedSqrDistance);

  // At rest it is aimed and fired again as usual.
  const engine::Vector3 rest = dart->transform().position();
  Press(Px(rest.x, rest.y));
  ASSERT_TRUE(dart->anchor);
  EXPECT_EQ(&dart->anchor->transform().parent()->gameObject(), &dart->gameObject());
  Release();
  EXPECT_TRUE(dart->isFired);
  EXPECT_EQ(log.Count("Fire"), 2);
}

}  // namespace
}  // namespace level_testing
