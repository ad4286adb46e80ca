/*
 * Drives the detector through the real physics step instead of calling its callbacks. Box
 * colliders are moved onto a plate at the origin and away again, and each event built by Event
 * adds its label to a shared list when it fires. Take returns that list and empties it, so each
 * check sees only what has fired since the one before. The cases cover the lock, stay events,
 * names and delays, and the exit events remembered at switch-off.
 */
#include "level/collisions/kv_collision_detection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider_2d.h"
#include "level/level_test_fixture.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A detector plate at the origin and objects that are moved onto it and off it; every event
// that fires is recorded by its label.
class CollisionTest : public LevelFixture {
 public:
  CollisionTest() {
    plate = Create("Plate");
    plate->AddComponent<engine::BoxCollider2D>();
    detector = plate->AddComponent<KvCollisionDetection>();
  }
  engine::SceneObject* Mover(const std::string& name, bool trigger) {
    engine::SceneObject* o = Create(name);
    // Far enough from the plate that making an object starts no contact; Put brings it in.
    o->transform().SetPosition({-5, 0, 0});
    o->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(trigger);
    return o;
  }
  CollisionEvent Event(const std::string& label, std::vector<std::string> names = {}, float delay = 0,
                       std::vector<std::string> reactions = {}) {
    CollisionEvent e;
    e.specificObjects = std::move(names);
    e.delayTime = delay;
    e.reactionId = std::move(reactions);
    // The label is captured by value since it must outlive this call, while the fixture pointer
    // stays good for the whole test.
    e.collisionEvent.AddListener([this, label] { fired.push_back(label); });
    return e;
  }
  // Moves the object and lets a physics step see it.
  void Put(engine::SceneObject* o, float x) {
    o->transform().SetPosition({x, 0, 0});
    FixedStep();
  }
  // A frame need not contain a physics step, so frames are run until the step counter moves.
  void FixedStep() {
    const uint64_t before = engine().time().fixedStepCount;
    while (engine().time().fixedStepCount == before) Step();
  }
  // Leaves the list empty for the next check.
  std::vector<std::string> Take() { return std::exchange(fired, {}); }

  engine::SceneObject* plate = nullptr;
  KvCollisionDetection* detector = nullptr;
  std::vector<std::string> fired;
};

// The same steps are run with triggers and with collisions, which release the lock by different
// rules.
struct LockCase {
  const char* name;
  bool triggers;
  const char* lockAfterBLeaves;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class CollisionLockTest : public CollisionTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(CollisionLockTest, TheFirstObjectInHoldsTheLock) {
  detector->specificInteractions = true;
  detector->collisionEnterEvents = {Event("enter")};
  detector->collisionExitEvents = {Event("exit")};
  engine::SceneObject* a = Mover("A", GetParam().triggers);
  engine::SceneObject* b = Mover("B", GetParam().triggers);
  Put(a, 0.5f);
  EXPECT_EQ(detector->currentlyInteractingWith, "A");
  EXPECT_TRUE(detector->activeCorrectCollision);
  EXPECT_THAT(Take(), ElementsAre("enter"));
  Put(b, -0.5f);  // ignored while A holds the lock
  EXPECT_EQ(detector->currentlyInteractingWith, "A");
  EXPECT_THAT(Take(), IsEmpty());
  Put(b, -5);  // any exit clears the flag
  EXPECT_FALSE(detector->activeCorrectCollision);
  // B's exit leaves A's lock alone for triggers but clears it for collisions, hence "A" in one
  // case and an empty name in the other.
  EXPECT_EQ(detector->currentlyInteractingWith, GetParam().lockAfterBLeaves);
  // The collision exit that released the lock also runs the exit event; the trigger exit was
  // turned away before reaching it.
  EXPECT_EQ(Take().size(), GetParam().triggers ? 0u : 1u);
  Put(a, -5);
  EXPECT_EQ(detector->currentlyInteractingWith, "");
  // The counts are now the other way round: A still holds the trigger lock and leaves with an
  // event, while in the collision case no lock is left and the exit is ignored.
  EXPECT_EQ(Take().size(), GetParam().triggers ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Locks, CollisionLockTest,
                         ::testing::Values(LockCase{"Triggers", true, "A"}, LockCase{"Collisions", false, ""}),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(CollisionTest, WithoutALockEveryContactCountsAndStayEventsRunOnEveryStep) {
  detector->collisionEnterEvents = {Event("enter")};
  detector->collisionStayEvents = {Event("stay")};
  engine::SceneObject* a = Mover("A", false);
  engine::SceneObject* b = Mover("B", false);
  Put(a, 0.5f);
  Put(b, -0.5f);
  // The first step lets A enter; the second brings A's stay and B's enter. The order of two
  // contacts within a step is not part of the check.
  EXPECT_THAT(Take(), ::testing::UnorderedElementsAre("enter", "stay", "enter"));
  FixedStep();
  EXPECT_THAT(Take(), ElementsAre("stay", "stay"));
  EXPECT_TRUE(detector->activeCorrectCollision);
}

TEST_F(CollisionTest, StayEventsWithALockRunOnlyForTheLockedObject) {
  detector->specificInteractions = true;
  detector->collisionStayEvents = {Event("stay")};
  engine::SceneObject* a = Mover("A", true);
  engine::SceneObject* b = Mover("B", true);
  Put(a, 0.5f);
  Put(b, -0.5f);
  // Drops what fired while the objects were being placed, so that the next check covers a single
  // step.
  Take();
  FixedStep();
  EXPECT_THAT(Take(), ElementsAre("stay"));
}

TEST_F(CollisionTest, NamedEventsAnswerTheirObjectsAndDelayedOnesOutliveTheContact) {
  // "only B" has an empty name as well, which must not make it accept A. "later" has no names and
  // accepts any object after one second.
  detector->collisionEnterEvents = {Event("any"), Event("only B", {"", "B"}), Event("later", {}, 1, {"plate pressed"})};
  engine::SceneObject* a = Mover("A", true);
  Put(a, 0);
  EXPECT_THAT(Take(), ElementsAre("any"));  // inside the contact report
  // Leaving does not stop the waiting routine: it must stay silent through the next 0.9 seconds
  // and fire within the 0.2 after them.
  Put(a, -5);
  RunFor(0.9);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_THAT(TakeHeard(), IsEmpty());
  RunFor(0.2);
  EXPECT_THAT(Take(), ElementsAre("later"));
  EXPECT_THAT(TakeHeard(), ElementsAre("plate pressed"));
  engine::SceneObject* b = Mover("B", true);
  Put(b, 0);
  EXPECT_THAT(Take(), ElementsAre("any", "only B"));
}

TEST_F(CollisionTest, SwitchedOffMidContactItRunsTheRememberedExitEventAtOnce) {
  detector->invokeInstantIfObjectDissabled = true;
  // "any exit" comes first but has no names, so it is passed over. The delay and the reaction of
  // "A left" must have no effect, because the instant run fires the list alone.
  detector->collisionExitEvents = {Event("any exit"), Event("A left", {"A"}, 2, {"never announced"})};
  engine::SceneObject* a = Mover("A", false);
  Put(a, 0);
  plate->SetActive(false);  // the exit arrives while the plate is inactive, before its disable hook
  EXPECT_THAT(Take(), ElementsAre("A left"));
  EXPECT_THAT(TakeHeard(), IsEmpty());
  EXPECT_FALSE(detector->activeCorrectCollision);
  // The instant run does not set this flag, which is why a second switch-off can run the event
  // again.
  EXPECT_FALSE(detector->exitEventInvoked);
  EXPECT_FALSE(detector->collision);
  plate->SetActive(true);
  // Lets the physics report the contact anew, so that the next switch-off brings another exit.
  FixedStep();
  plate->SetActive(false);  // A is still on it: remembered and run again
  EXPECT_THAT(Take(), ElementsAre("A left"));
}

TEST_F(CollisionTest, WithoutTheOptionOrANamedExitEventNothingRunsAtSwitchOff) {
  detector->collisionExitEvents = {Event("A left", {"A"})};
  engine::SceneObject* a = Mover("A", true);
  Put(a, 0);
  plate->SetActive(false);
  EXPECT_THAT(Take(), IsEmpty());
  // The exit is remembered even with the option off; the option is consulted only in the disable
  // hook.
  EXPECT_TRUE(detector->cev.has_value());
  EXPECT_FALSE(detector->exitEventInvoked);

  plate->SetActive(true);
  detector->invokeInstantIfObjectDissabled = true;
  detector->collisionExitEvents = {Event("any exit")};
  // Puts the detector back to its initial state by hand, so the second half cannot pass or fail on
  // what the first half remembered.
  detector->cev.reset();
  detector->exitEventInvoked = true;
  FixedStep();
  plate->SetActive(false);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_FALSE(detector->cev.has_value());
}

}  // namespace
}  // namespace level_testing
