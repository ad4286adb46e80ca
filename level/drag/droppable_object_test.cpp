/*
 * Plays drags and taps against a small built room and checks which dropped-on events, reactions,
 * deselections and trigger lists follow. Each test first declares its good drops, which also adds
 * the controller, then places spots, items or draggables and calls Step() before the first touch.
 * The finger is then moved through room positions while a listener gathers drops in `dropped` and
 * the recording bar gathers deselections. Both lists keep growing through a test, so later
 * expectations repeat the earlier entries.
 */
#include "level/drag/droppable_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/inventory/asset_bar.h"
#include "level/interactables/click_event_object.h"
#include "level/interactables/collectable_object.h"
#include "level/drag/dont_move_droppable.h"
#include "level/drag/draggable_object.h"
#include "level/drag/draggable_on_drop_object.h"
#include "level/interactables/drop_spot_object.h"
#include "level/drag/droppable_on_enter_object.h"
#include "level/level_test_fixture.h"
#include "level/zones/zoom_zone_click_object.h"
#include "level/zones/zoom_zone_controller.h"

namespace level_testing {
namespace {

using Interfaces::Interactable::ClickEventObject;
using Interfaces::Interactable::CollectableObject;
using Interfaces::Interactable::DraggableObject;
using Interfaces::Interactable::DraggableOnDropObject;
using Interfaces::Interactable::DroppableObject;
using Interfaces::Interactable::DroppableOnEnterObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records the argument of each Deselect call. The override does not call the base, so the tests
// set and reset `selected` themselves.
class DeselectingBar : public AssetBar {
 public:
  std::vector<bool> deselects;
  void Deselect(bool fadeIn) override { deselects.push_back(fadeIn); }
};

// A room with drop spots, played by touch; every dropped-on event is recorded as
// "moved>target".
class DragDropTest : public TouchFixture {
 public:
  DragDropTest() {
    interaction->interactionCamera = camera;
    bar = CreateWith<DeselectingBar>("Bar");
    // Either side may be null and is then written as "none", so a drop on nothing would be
    // recorded as "Key>none".
    bus->interactableDroppedOn.AddListener([this](InteractableObject* moved, InteractableObject* target) {
      dropped.push_back((moved ? moved->GetInteractableName() : "none") + ">" +
                        (target ? target->GetInteractableName() : "none"));
    });
  }

  // One group per good drop, so that each is heard as its own reaction.
  void GoodDrops(const std::vector<std::pair<std::string, std::string>>& drops) {
    // The condition text doubles as the first reaction heard: {"Key", "DoorA"} gives "Key on
    // DoorA", followed by the group's "g DoorA". The group name holds the target only, so give
    // each pair its own target.
    for (const auto& [moved, on] : drops)
      Group("g " + on, {Task({Cond(ConditionEvent::DroppedOn, {moved, on}, moved + " on " + on)})});
    // Runs for an empty list too, so a test without good drops still has a controller.
    AddController();
  }

  DropSpotObject* Spot(const std::string& name, float x, float y) {
    engine::SceneObject* o = RoomObject(name, x, y);
    auto* spot = o->AddComponent<DropSpotObject>();
    // The result is ignored. The call is made for its effect on the collection, after the spot has
    // been added to the object.
    o->GetComponent<InteractableCollection>()->GetInteractables();
    return spot;
  }

  // A collected item: its room object waits hidden under the room, its entry is in the bar.
  DroppableObject* BarItem(const std::string& name) {
    engine::SceneObject* o = RoomObject(name, -6, -3);
    auto* droppable = o->AddComponent<DroppableObject>();
    o->GetComponent<InteractableCollection>()->GetInteractables();
    o->SetActive(false);
    // Entries keep the order of the BarItem calls, so entries[0] belongs to the first item made.
    // Entry and room object carry the same name.
    entries.push_back(Item(name));
    return droppable;
  }

  // A draggable of the room with the given interactables.
  template <class... Kinds>
  engine::SceneObject* RoomDraggable(const std::string& name, float x, float y) {
    // The components are added in the order of `Kinds`, which matters when two of them compete for
    // the same touch.
    engine::SceneObject* o = RoomObject(name, x, y);
    (o->AddComponent<Kinds>(), ...);
    o->GetComponent<InteractableCollection>()->GetInteractables();
    return o;
  }

  // The finger leaves the bar at the screen's corner with the entry and moves through `path`,
  // resting a few frames at each point so that contacts are reported.
  void DragOutOfBar(InventoryObjectCollection* entry, const std::vector<engine::Vector2>& path) {
    // The finger goes down before the drag is announced, so the drag starts with a touch already
    // in progress. This point is in screen pixels, while `path` is in room coordinates and goes
    // through Px.
    Press({10, 10});
    bus->inventoryDragStarted.Invoke(entry);
    MoveThrough(path);
  }
  void MoveThrough(const std::vector<engine::Vector2>& path) {
    for (engine::Vector2 p : path) {
      Move(Px(p.x, p.y));
      RunFrames(3);
    }
  }

  DeselectingBar* bar = nullptr;
  std::vector<InventoryObjectCollection*> entries;
  std::vector<std::string> dropped;
};

// ---- items dragged out of the bar ----

struct FirstEnteredCase {
  // One walk over two spots. The first point of `path` decides which spot is entered first; `drop`
  // and `reaction` are the record and the first reaction expected from that.
  const char* name;
  std::vector<engine::Vector2> path;
  const char* drop;
  const char* reaction;
};

class FirstEnteredTest : public DragDropTest, public ::testing::WithParamInterface<FirstEnteredCase> {};

// Both walks end at x = 0.75, midway between the spots at 0 and 1.5, where the key touches both.
// They differ only in the spot passed first, so position at the release cannot explain the result.
TEST_P(FirstEnteredTest, AnItemOverTwoGoodSpotsDropsOnTheFirstEntered) {
  GoodDrops({{"Key", "DoorA"}, {"Key", "DoorB"}});
  Spot("DoorA", 0, 0);
  Spot("DoorB", 1.5f, 0);
  DroppableObject* key = BarItem("Key");
  Step();

  DragOutOfBar(entries[0], GetParam().path);
  // With fewer than two contacts there would be no choice to test, so the test stops here.
  ASSERT_EQ(key->colliders.size(), 2u);
  Release();
  EXPECT_THAT(dropped, ElementsAre(GetParam().drop));
  // Adding 4 skips "Key>" and leaves the target: "Key>DoorA" becomes "DoorA", so the group
  // expected is "g DoorA". A moved item with a longer name would need another offset.
  EXPECT_THAT(TakeHeard(), ElementsAre(GetParam().reaction, std::string("g ") + (GetParam().drop + 4)));
  EXPECT_THAT(key->colliders, IsEmpty());
  EXPECT_FALSE(key->gameObject().activeSelf());
  // Only the bar's count-down of the last use deselects (at once); the release itself does not.
  EXPECT_THAT(bar->deselects, ElementsAre(false));
}

INSTANTIATE_TEST_SUITE_P(Walks, FirstEnteredTest,
                         ::testing::Values(FirstEnteredCase{"AFirst", {{0, 0}, {0.75f, 0}}, "Key>DoorA", "Key on DoorA"},
                                           FirstEnteredCase{"BFirst", {{1.5f, 0}, {0.75f, 0}}, "Key>DoorB", "Key on DoorB"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers two ways to miss: touching no spot at all, and touching one that no condition names. Both
// must deselect with true, where a good drop gives false.
TEST_F(DragDropTest, AnItemReleasedOverNothingGoodIsDeselectedAndHidden) {
  GoodDrops({{"Key", "DoorA"}});
  Spot("Window", 3, 0);
  DroppableObject* key = BarItem("Key");
  Step();

  DragOutOfBar(entries[0], {{-1, 1}});  // over nothing
  EXPECT_TRUE(key->gameObject().activeSelf());
  // A bar item sits exactly under the finger, without the grip offset that a draggable picked up
  // in the room keeps.
  EXPECT_EQ(key->transform().position(), engine::Vector3(-1, 1, 0));
  Release();
  EXPECT_THAT(bar->deselects, ElementsAre(true));
  EXPECT_FALSE(key->gameObject().activeSelf());

  DragOutOfBar(entries[0], {{3, 0}});  // over a spot the level has no use for
  // The spot is collected although no condition names it, so an entry in `colliders` does not by
  // itself mean a good drop.
  EXPECT_EQ(key->colliders.size(), 1u);
  Release();
  EXPECT_THAT(bar->deselects, ElementsAre(true, true));
  EXPECT_THAT(key->colliders, IsEmpty());
  EXPECT_FALSE(key->gameObject().activeSelf());
  // Unlike a tap-to-drop, a drag released on a spot without a good drop raises no dropped-on
  // event.
  EXPECT_THAT(dropped, IsEmpty());
  EXPECT_THAT(TakeHeard(), IsEmpty());
}

TEST_F(DragDropTest, BehindAnOpenZoomZoneOnlyObjectsTaggedColliderTagAreCollected) {
  GoodDrops({{"Key", "Drawer"}, {"Key", "Lid"}});
  auto* zones = CreateWith<ZoomZoneController>("Zones");
  Spot("Drawer", 0, 0);  // the room behind the zone
  // Both spots are good drops for the key, so only the tag can explain why one is collected and
  // the other is not.
  Spot("Lid", 0, 2)->gameObject().SetTag("colliderTag");
  DroppableObject* key = BarItem("Key");
  Step();
  // An entry in `zoomZones` is enough for the zone to count as open here, even though its object
  // is inactive.
  zones->zoomZones.emplace_back(scene().CreateInactiveObject("Zone")->AddComponent<ZoomZoneClickObject>());

  DragOutOfBar(entries[0], {{0, 0}});
  EXPECT_THAT(key->colliders, IsEmpty());
  Release();
  EXPECT_THAT(bar->deselects, ElementsAre(true));

  DragOutOfBar(entries[0], {{0, 2}});
  Release();
  EXPECT_THAT(dropped, ElementsAre("Key>Lid"));
}

TEST_F(DragDropTest, EnterAndExitListsFireOnBothSidesForTheirNamesOnly) {
  GoodDrops({});
  std::vector<std::string> fired;
  DropSpotObject* drawer = Spot("Drawer", 0, 0);
  drawer->useEnterExitEvents = true;
  // Coin is never dragged, so its lists must stay silent. A "Coin" line in `fired` would mean that
  // the names are not compared.
  for (const char* name : {"Key", "Coin"}) {
    TriggerEvents record;
    record.interactableName = name;
    // `name` is captured by value because the listeners run after the loop variable is gone. It
    // points to a string literal, so the copied pointer stays valid.
    record.onTriggerEnter.AddListener([&fired, name] { fired.push_back(std::string("Drawer hears ") + name + " enter"); });
    record.onTriggerExit.AddListener([&fired, name] { fired.push_back(std::string("Drawer hears ") + name + " exit"); });
    drawer->triggerEvents.push_back(std::move(record));
  }
  DropSpotObject* shelf = Spot("Shelf", 3, 0);  // its lists stay off
  shelf->triggerEvents.emplace_back();
  shelf->triggerEvents.back().interactableName = "Key";
  shelf->triggerEvents.back().onTriggerEnter.AddListener([&fired] { fired.push_back("Shelf hears Key enter"); });
  DroppableObject* key = BarItem("Key");
  key->useEnterExitEvents = true;
  key->triggerEvents.emplace_back();
  key->triggerEvents.back().interactableName = "Drawer";
  key->triggerEvents.back().onTriggerEnter.AddListener([&fired] { fired.push_back("Key hears Drawer enter"); });
  key->triggerEvents.back().onTriggerExit.AddListener([&fired] { fired.push_back("Key hears Drawer exit"); });
  Step();

  // The walk enters the drawer, leaves it, crosses the shelf and returns. The shelf adds nothing:
  // its own lists are off and the key's only record names the drawer. At each contact the spot's
  // list fires before the item's.
  DragOutOfBar(entries[0], {{0, 0}, {-3, 0}, {3, 0}, {0, 0}});
  EXPECT_THAT(fired, ElementsAre("Drawer hears Key enter", "Key hears Drawer enter", "Drawer hears Key exit",
                                 "Key hears Drawer exit", "Drawer hears Key enter", "Key hears Drawer enter"));
  fired.clear();
  Release();  // hidden at once: the contact ends
  EXPECT_THAT(fired, ElementsAre("Drawer hears Key exit", "Key hears Drawer exit"));
}

// ---- tap-to-drop ----

TEST_F(DragDropTest, ATapOnASpotDropsTheSelectedItemsRoomObject) {
  GoodDrops({{"Key", "DoorA"}});
  DropSpotObject* door = Spot("DoorA", 0, 0);
  DropSpotObject* window = Spot("Window", 3, 0);
  BarItem("Key");
  Step();
  EXPECT_TRUE(door->GetComponent<engine::BoxCollider2D>()->isTrigger());

  Press(Px(0, 0));  // nothing selected
  Release();
  EXPECT_THAT(dropped, IsEmpty());

  // `selected` refers to the entry in the bar, not to the hidden room object that takes part in
  // the drop.
  bar->selected = &entries[0]->gameObject();
  Press(Px(3, 0));
  Release();
  // A tap reports the drop even where no condition matches, but the conflict flag is raised for
  // good drops only.
  EXPECT_THAT(dropped, ElementsAre("Key>Window"));
  EXPECT_FALSE(window->dropspotAndClickableConflict);

  // The good-drop test, like the drop, uses the room object of the selected entry. The flag
  // holds for the frame of the tap only.
  door->InteractableClicked();
  // Calling the method directly, without a press and release, lets no frame pass, so the flag can
  // still be seen set.
  EXPECT_THAT(dropped, ElementsAre("Key>Window", "Key>DoorA"));
  EXPECT_TRUE(door->dropspotAndClickableConflict);
  Step();
  EXPECT_FALSE(door->dropspotAndClickableConflict);
  EXPECT_THAT(TakeHeard(), ElementsAre("Key on DoorA", "g DoorA"));
}

// A clickable beside a drop spot on the same object, in either order of the two components: a
// tap that drops the selected item on the spot is not also a click, and it leaves no flag behind
// to swallow a later tap.
class SpotAndClickableTest : public DragDropTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SpotAndClickableTest, ATapToDropIsNotAlsoAClick) {
  GoodDrops({{"Key", "Chest"}});
  engine::SceneObject* chest = RoomObject("Chest", 0, 0);
  DropSpotObject* spot = nullptr;
  if (GetParam()) {
    spot = chest->AddComponent<DropSpotObject>();
    chest->AddComponent<ClickEventObject>();
  } else {
    chest->AddComponent<ClickEventObject>();
    spot = chest->AddComponent<DropSpotObject>();
  }
  chest->GetComponent<InteractableCollection>()->GetInteractables();
  BarItem("Key");
  BarItem("Coin");
  std::vector<std::string> clicked;
  bus->interactableClicked.AddListener([&clicked](InteractableObject* o) { clicked.push_back(o->GetInteractableName()); });
  Step();

  bar->selected = &entries[0]->gameObject();  // a good drop
  Press(Px(0, 0));
  Release();
  EXPECT_THAT(dropped, ElementsAre("Key>Chest"));
  EXPECT_THAT(clicked, IsEmpty());
  // A flag still set here would swallow the click expected from the next tap.
  EXPECT_FALSE(spot->dropspotAndClickableConflict);

  bar->selected = &entries[1]->gameObject();  // not a good drop: dropped and clicked
  Press(Px(0, 0));
  Release();
  EXPECT_THAT(dropped, ElementsAre("Key>Chest", "Coin>Chest"));
  EXPECT_THAT(clicked, ElementsAre("Chest"));

  bar->selected.reset();  // nothing selected: a plain click
  Press(Px(0, 0));
  Release();
  EXPECT_THAT(dropped, ElementsAre("Key>Chest", "Coin>Chest"));
  EXPECT_THAT(clicked, ElementsAre("Chest", "Chest"));
}

INSTANTIATE_TEST_SUITE_P(Orders, SpotAndClickableTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SpotFirst" : "ClickableFirst"; });

// ---- draggables of the room ----

TEST_F(DragDropTest, APlainDraggableKeepsItsGripAndZAndVanishesAtTheRelease) {
  GoodDrops({});
  engine::SceneObject* box = RoomDraggable<DraggableObject>("Box", -3, 0);
  // The depth is set before Step(), so the start position restored at the end of the test includes
  // z = 2.
  box->transform().SetPosition({-3, 0, 2});
  engine::SceneObject* shell = RoomDraggable<CollectableObject, DraggableObject>("Shell", 3, 0);
  Step();
  EXPECT_TRUE(box->GetComponent<DraggableObject>()->isActive);
  EXPECT_FALSE(shell->GetComponent<DraggableObject>()->isActive);  // the collectable takes taps first

  // The box at (-3, 0) is gripped at (-2.75, 0.25), which leaves it at (-0.25, -0.25) from the
  // finger. With the finger at (1.25, 1.25) that offset puts it at (1, 1), and z stays 2.
  Press(Px(-2.75f, 0.25f));
  Move(Px(1.25f, 1.25f));
  EXPECT_EQ(box->transform().position(), engine::Vector3(1, 1, 2));
  Release();
  EXPECT_FALSE(box->activeSelf());

  box->SetActive(true);
  box->GetComponent<DraggableObject>()->ReturnToStartPosition();
  EXPECT_EQ(box->transform().position(), engine::Vector3(-3, 0, 2));
  EXPECT_EQ(log.Count("ReturnToStartPosition"), 1);
}

TEST_F(DragDropTest, DroppableOnEnterReportsEverySpotItTouchesGoodOrNot) {
  // The one good drop names a spot that is not in this room, so the touch on Fridge is reported
  // without being good.
  GoodDrops({{"Magnet", "Plate"}});
  Spot("Fridge", 0, 2);
  engine::SceneObject* magnet = RoomDraggable<DroppableOnEnterObject>("Magnet", -3, 0);
  Step();

  Press(Px(-3, 0));
  MoveThrough({{0, 2}});
  EXPECT_THAT(dropped, ElementsAre("Magnet>Fridge"));
  EXPECT_TRUE(log.Contains("Something entered"));
  EXPECT_FALSE(magnet->activeSelf());  // the level hides what was dropped
  // Hiding the magnet ends its contact with the spot, and the exit handler clears the reference.
  EXPECT_EQ(magnet->GetComponent<DroppableOnEnterObject>()->currentDropSpotTrigger, nullptr);  // the contact ended
  Release();
  // The release still reaches the magnet after the drop has hidden it, which gives the single log
  // line.
  EXPECT_EQ(log.Count("Droped on spot"), 1);
  EXPECT_THAT(TakeHeard(), IsEmpty());
}

TEST_F(DragDropTest, DraggableOnDropDropsAtTheReleaseOnTheFirstGoodSpotAndStays) {
  GoodDrops({{"Lever", "SlotA"}, {"Lever", "SlotB"}});
  Spot("Wall", 0, 3);
  Spot("SlotA", 0, 0);
  Spot("SlotB", 1.5f, 0);
  engine::SceneObject* lever = RoomDraggable<DraggableObject, DraggableOnDropObject>("Lever", -3, 0);
  auto* onDrop = lever->GetComponent<DraggableOnDropObject>();
  Step();

  Press(Px(-3, 0));
  // The path touches the wall, leaves it, enters SlotB at x = 1.5 and ends at 0.75, where both
  // slots are touched. SlotB must win although SlotA was created earlier, so order of entry counts
  // and not order of creation.
  MoveThrough({{0, 2.5f}, {1.5f, 0}, {0.75f, 0}});
  ASSERT_EQ(onDrop->colliders.size(), 2u);
  Release();
  EXPECT_THAT(dropped, ElementsAre("Lever>SlotB"));
  EXPECT_THAT(TakeHeard(), ElementsAre("Lever on SlotB", "g SlotB"));
  EXPECT_EQ(log.Count("dropped on mouse up"), 1);
  EXPECT_EQ(log.Count("SlotB"), 1);
  EXPECT_TRUE(lever->activeSelf());  // not hidden without `disableOnDrop`
  EXPECT_THAT(onDrop->colliders, IsEmpty());

  // Nothing good under it: nothing is reported, the list is emptied.
  Press(Px(0.75f, 0));
  // The lever stayed where it was released, so the press grips it at (0.75, 0). It is then taken
  // away from both slots to the wall, which is no good drop.
  MoveThrough({{0, 2.5f}});
  Release();
  EXPECT_THAT(dropped, ElementsAre("Lever>SlotB"));
  EXPECT_THAT(onDrop->colliders, IsEmpty());
}

TEST_F(DragDropTest, DraggableOnDropWithInvokeOnEnterDropsAtTheTouchAndKeepsNoList) {
  GoodDrops({{"Lever", "SlotA"}});
  Spot("Wall", 0, 3);
  Spot("SlotA", 0, 0);
  engine::SceneObject* lever = RoomDraggable<DraggableObject, DraggableOnDropObject, DontMoveDroppable>("Lever", -3, 0);
  auto* onDrop = lever->GetComponent<DraggableOnDropObject>();
  // With `invokeOnEnter` a good spot is dropped on at the contact instead of being gathered for
  // the release; `disableOnDrop` then has the lever hidden.
  onDrop->invokeOnEnter = true;
  onDrop->disableOnDrop = true;
  Step();

  Press(Px(-3, 0));
  MoveThrough({{0, 2.5f}});
  EXPECT_THAT(dropped, IsEmpty());
  // The wall is neither reported nor stored: dropping at the touch still asks for a good drop,
  // unlike DroppableOnEnterObject.
  EXPECT_THAT(onDrop->colliders, IsEmpty());
  MoveThrough({{0, 0}});
  EXPECT_THAT(dropped, ElementsAre("Lever>SlotA"));
  EXPECT_EQ(log.Count("dropped on enter"), 1);
  EXPECT_FALSE(lever->activeSelf());
  EXPECT_EQ(lever->transform().position(), engine::Vector3(0, 0, 0));  // hidden in place
  EXPECT_EQ(log.Count("onDisable"), 1);
  Release();
  // The release after the drop at the touch must not report the same drop again.
  EXPECT_THAT(dropped, ElementsAre("Lever>SlotA"));
}

}  // namespace
}  // namespace level_testing
