/*
 * Tests how a dragged item reports contact with a drop spot, on a timer or throttled while the
 * contact lasts, and how enter and exit lists are matched by name. The fixture builds the spot and
 * a recorder that keeps a line and a real time per report; each test adds its own item, drags it
 * by simulated touches and runs time forward. Drags start at (-3, 0), so a test has to create its
 * item before pressing there.
 */
#include "level/interactables/staying_in_time_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "level/drag/droppable_object.h"
#include "level/interactables/drop_spot_object.h"
#include "level/interactables/on_enter_exit_interactable.h"
#include "level/interactables/staying_on_move_object.h"
#include "level/level_test_fixture.h"

namespace level_testing {
namespace {

using Interfaces::Interactable::DroppableObject;
using Interfaces::Interactable::OnEnterExitInteractable;
using Interfaces::Interactable::StayingInTimeObject;
using Interfaces::Interactable::StayingOnMoveObject;
using ::testing::ElementsAre;

// A drop spot at the origin and an item at (-3, 0) that the finger drags onto it; every staying
// report is recorded with its real time.
class StayingTest : public TouchFixture {
 public:
  StayingTest() {
    interaction->interactionCamera = camera;
    engine::SceneObject* spot = RoomObject("Slot", 0, 0);
    spot->AddComponent<DropSpotObject>();
    spot->GetComponent<InteractableCollection>()->GetInteractables();
    auto record = [this](InteractableObject* moved, InteractableObject* on) {
      // A missing spot is written as "none", so a report without one still shows up in the
      // comparison.
      reports.push_back(moved->GetInteractableName() + ">" + (on ? on->GetInteractableName() : "none"));
      times.push_back(engine::Time::realtimeSinceStartup());
    };
    // One recorder serves both events; a test here makes a single kind of item, so the reports do
    // not mix.
    bus->interactableStayingInTime.AddListener(record);
    bus->interactableStayingOnMove.AddListener(record);
  }
  template <class Kind>
  Kind* Item(const std::string& name) {
    engine::SceneObject* o = RoomObject(name, -3, 0);
    Kind* k = o->AddComponent<Kind>();
    o->AddComponent<DroppableObject>();  // stays in the room at its release
    o->GetComponent<InteractableCollection>()->GetInteractables();
    Step();
    return k;
  }
  void DragOntoTheSpot() {
    Press(Px(-3, 0));
    Move(Px(0, 0));
  }
  std::vector<std::string> reports;
  std::vector<float> times;
};

TEST_F(StayingTest, HeldOverASpotItReportsAtEntryAndThenEveryRepeatTime) {
  auto* coin = Item<StayingInTimeObject>("Coin");
  coin->repeatTime = 1;
  DragOntoTheSpot();
  // Reports are due 0, 1 and 2 seconds after entry, so 2.5 seconds gives three and stays clear of
  // a fourth at 3.
  RunFor(2.5);
  EXPECT_THAT(reports, ElementsAre("Coin>Slot", "Coin>Slot", "Coin>Slot"));
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[1] - times[0], 1, 0.02f);
  EXPECT_NEAR(times[2] - times[1], 1, 0.02f);
  EXPECT_EQ(coin->currentDropSpotTrigger.get(), scene().Find("Slot")->GetComponent<DropSpotObject>());

  Move(Px(-3, 0));  // off the spot: no more reports
  RunFor(2);
  EXPECT_EQ(reports.size(), 3u);
  EXPECT_FALSE(coin->currentDropSpotTrigger);

  // Entering again reports at once, which is the fourth; the next would be due a second later, and
  // the release at half a second comes first.
  Move(Px(0, 0));
  RunFor(0.5);
  EXPECT_EQ(reports.size(), 4u);
  Release();  // released over the spot: the reports stop as well
  RunFor(2);
  EXPECT_EQ(reports.size(), 4u);
}

TEST_F(StayingTest, ContactsWithoutADropSpotAreIgnored) {
  auto* coin = Item<StayingInTimeObject>("Coin");
  engine::SceneObject* plain = RoomObject("Shelf", 0, 2);
  // A trigger with no DropSpotObject: the item's enter handler returns before it stores a spot or
  // starts the timer.
  plain->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  Press(Px(-3, 0));
  Move(Px(0, 2));
  RunFor(1.5);
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(coin->currentDropSpotTrigger);
}

TEST_F(StayingTest, MovedOverASpotItReportsAtMostOncePerMinimumTime) {
  auto* brush = Item<StayingOnMoveObject>("Brush");
  brush->minimumTimeBetweenMoves = 0.5f;
  RunFor(1);  // the throttle counts from start-up at first
  DragOntoTheSpot();
  // With 0.5 between reports they fall at about 0, 0.5, 1 and 1.5 seconds; each gap runs slightly
  // over, which puts a fifth past the 2 second mark.
  RunFor(2);
  // Reports at the first step of the contact and then every half second, not on every step.
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_EQ(reports.front(), "Brush>Slot");
  for (size_t i = 1; i < times.size(); ++i) {
    // The throttle uses a strict greater-than, so a gap is above 0.5; the upper bound leaves room
    // for the step on which it is noticed.
    EXPECT_GT(times[i] - times[i - 1], 0.5f);
    EXPECT_LT(times[i] - times[i - 1], 0.55f);
  }
  EXPECT_FLOAT_EQ(brush->timeOfLastMove, times.back());
  Move(Px(-3, 0));
  RunFor(1);
  EXPECT_EQ(reports.size(), 4u);
}

TEST_F(StayingTest, EnterAndExitListsFireOnceForTheNamedInteractable) {
  auto* probe = Item<OnEnterExitInteractable>("Magnet");
  std::vector<std::string> fired;
  probe->triggerEvents.resize(2);
  probe->triggerEvents[0].interactableName = "Slot";
  probe->triggerEvents[0].onEnterTrigger.AddListener([&fired] { fired.push_back("enter slot"); });
  probe->triggerEvents[0].onExitTrigger.AddListener([&fired] { fired.push_back("exit slot"); });
  // Nothing by this name is built here, so a list fired without checking the name would add "enter
  // other" and fail the comparison.
  probe->triggerEvents[1].interactableName = "Other";
  probe->triggerEvents[1].onEnterTrigger.AddListener([&fired] { fired.push_back("enter other"); });
  DragOntoTheSpot();
  RunFor(0.5);
  Move(Px(-3, 0));
  RunFor(0.5);
  EXPECT_THAT(fired, ElementsAre("enter slot", "exit slot"));
  EXPECT_EQ(log.Count("Enter something = Slot"), 1);
}

}  // namespace
}  // namespace level_testing
