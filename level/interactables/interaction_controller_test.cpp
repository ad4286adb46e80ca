/*
 * Exercises contact forwarding, hint target registration, collection setup and the inventory
 * hand-over in a simulated scene. Small probe components record the calls they receive, and the
 * tests compare those records after running frames or physics. The hand-over fixture builds a key
 * that has already been collected and waits hidden; its tests hold a finger down, raise the drag
 * event on the bus and check the room object that appears.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "guidance/hint_hand_controller.h"
#include "level/inventory/asset_bar.h"
#include "level/interactables/click_event_object.h"
#include "level/interactables/collectable_object.h"
#include "level/inventory/draggable_inventory_object.h"
#include "level/drag/draggable_object.h"
#include "level/interactables/keypad.h"
#include "level/level_test_fixture.h"
#include "level/zones/zoom_zone_controller.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Interfaces::Interactable::ClickEventObject;
using Interfaces::Interactable::CollectableObject;

// Records the trigger contacts it hears, by the other collection's name.
class ContactProbe : public InteractableObject {
 public:
  std::vector<std::string> heard;
  // Stay and exit may arrive without a collection, so null gets a readable name.
  static std::string Name(InteractableCollection* c) { return c ? c->interactableName : "none"; }
  void OnEnterTriggerInteractable(InteractableCollection* c) override { heard.push_back("enter " + Name(c)); }
  void OnStayTriggerInteractable(InteractableCollection* c) override {
    // A stay repeats for as long as the contact lasts. Consecutive equal entries are merged, so
    // the expected list does not depend on the number of physics steps.
    if (heard.empty() || heard.back() != "stay " + Name(c)) heard.push_back("stay " + Name(c));
  }
  void OnExitTriggerInteractable(InteractableCollection* c) override { heard.push_back("exit " + Name(c)); }
};

class InteractionTest : public TouchFixture {};

TEST_F(InteractionTest, TriggerContactsAreForwardedWithTheOtherCollection) {
  engine::SceneObject* mover = RoomObject("Mover", -5, 0);
  mover->GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  auto* probe = mover->AddComponent<ContactProbe>();
  probe->isActive = false;  // no input, but contacts still arrive
  RoomObject("Plain", 0, 0);  // a collection without interactables
  engine::SceneObject* lamp = RoomObject("Lamp", 3, 0);
  lamp->AddComponent<InteractableObject>();
  RunFor(0.1);

  // The mover jumps into the contact and out again, with time run after each jump so that physics
  // notices the change.
  mover->transform().SetPosition({0, 0, 0});
  RunFor(0.1);
  mover->transform().SetPosition({-5, 0, 0});
  RunFor(0.1);
  // Plain has a collection but no interactable, so its entry is forwarded while its stay and exit
  // are filtered out.
  EXPECT_THAT(probe->heard, ElementsAre("enter Plain"));

  mover->transform().SetPosition({3, 0, 0});
  RunFor(0.1);
  mover->transform().SetPosition({-5, 0, 0});
  RunFor(0.1);
  // Lamp also carries an interactable, so the full sequence arrives, with its repeated stays
  // merged into one.
  EXPECT_THAT(probe->heard, ElementsAre("enter Plain", "enter Lamp", "stay Lamp", "exit Lamp"));
}

TEST_F(InteractionTest, CollectionsWithAColliderOrAKeypadAreHintTargetsWhileEnabled) {
  auto* hand = CreateWith<HintHandController>("Hand");
  engine::SceneObject* box = RoomObject("Box", 0, 0);
  engine::SceneObject* keypad = Create("Keypad");
  keypad->AddComponent<Keypad>();
  keypad->AddComponent<InteractableCollection>()->interactableName = "Keypad";
  // Neither a collider nor a keypad is added, so this collection must stay out of the hand's list.
  Create("Plain")->AddComponent<InteractableCollection>()->interactableName = "Plain";
  Step();  // the first frame does not add them twice
  std::vector<std::string> names;
  for (const auto& c : hand->interactableCollections) names.push_back(c->interactableName);
  EXPECT_THAT(names, ElementsAre("Box", "Keypad"));

  box->SetActive(false);
  // Checked without running a frame: disabling removes the target at once, and enabling below adds
  // it back just as directly.
  ASSERT_EQ(hand->interactableCollections.size(), 1u);
  EXPECT_EQ(hand->interactableCollections[0]->interactableName, "Keypad");
  box->SetActive(true);
  EXPECT_EQ(hand->interactableCollections.size(), 2u);
}

TEST_F(InteractionTest, SetupFillsEveryCollectionInactiveOnesIncluded) {
  engine::SceneObject* hidden = RoomObject("Hidden", 0, 0);
  hidden->AddComponent<InteractableObject>();
  hidden->AddComponent<ContactProbe>();
  hidden->SetActive(false);
  interaction->SetupInteractableCollections();
  // The two are the plain InteractableObject and the probe, which counts because the component
  // lookup also matches derived types.
  EXPECT_EQ(hidden->GetComponent<InteractableCollection>()->interactables.size(), 2u);
}

// ---- the inventory drag hand-over ----

// A room draggable that follows the finger (the drag kinds do it this way).
class FollowFinger : public Interfaces::Interactable::DraggableObject {
 public:
  std::vector<std::string> calls;
  void MouseDrag(engine::Vector3 position) override {
    DraggableObject::MouseDrag(position);
    const engine::Vector3 p = InputManager::instance->ScreenToWorld(position);
    // Only x and y follow the finger; z is read back from the object, so a drag does not change
    // its depth.
    transform().SetPosition({p.x, p.y, transform().position().z});
    calls.push_back("drag");
  }
  void MouseUp(engine::Vector3, bool isClick) override { calls.push_back("up click=" + std::to_string(isClick)); }
};

class HandOverTest : public InteractionTest {
 public:
  HandOverTest() {
    interaction->interactionCamera = camera;
    material = std::make_unique<engine::Material>("Default");
    zones = CreateWith<ZoomZoneController>("Zones");
    zones->defaultMaterial = material.get();
    CreateWith<AssetBar>("Bar");
    // The click condition is met by the coin's second click, so the group completes during the
    // hand-over and not already when the coin is selected.
    Group("g", {Task({Cond(ConditionEvent::Deselected, {"Coin"}, "coin put back"), Click("Coin", "coin tapped", 2)})});
    AddController();

    key = RoomObject("Key", -4, -2, 3);
    key->AddComponent<CollectableObject>();
    key->AddComponent<ClickEventObject>();
    follow = key->AddComponent<FollowFinger>();
    // Starts inactive so that the test can show the hand-over switching it on.
    follow->isActive = false;
    // Called after the components are added, because the hand-over looks for draggables in this
    // list and not on the object itself.
    key->GetComponent<InteractableCollection>()->GetInteractables();
    // Created before the dragged picture on purpose: the hand-over picks the pictures by child
    // index, not by name.
    Create("Room picture", key);
    engine::SceneObject* dragged = Create("Dragged picture", key);
    dragged->AddComponent<engine::SpriteRenderer>();
    // A sprite one level deeper shows that the material reaches the whole subtree and not just the
    // dragged picture itself.
    Create("Glint", dragged)->AddComponent<engine::SpriteRenderer>();
    dragged->SetActive(false);
    // Disabled separately from the object, so the test can tell whether the hand-over restores the
    // collider as well as the active state.
    key->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    key->SetActive(false);  // collected: it waits in the bar

    item = Item("Key");
    // A value other than the default of 1 makes it visible that the scale was taken from the item.
    item->gameObject().AddComponent<Interfaces::Inventory::DraggableInventoryObject>()->fromAssetBarScale = 1.5f;
    RunFrames(2);
  }

  std::unique_ptr<engine::Material> material;
  ZoomZoneController* zones;
  engine::SceneObject* key;
  FollowFinger* follow;
  InventoryObjectCollection* item;
};

TEST_F(HandOverTest, TheHeldFingerDragsTheRoomObjectOfTheItem) {
  InventoryObjectCollection* coin = Item("Coin");
  bus->inventorySelect.Invoke(coin);
  // Discards what selecting the coin caused, so the next check sees only the effects of the drag.
  TakeHeard();

  // The finger must already be down, since the hand-over places the object at the current pointer
  // position and the later move continues this press.
  Press(Px(2, 1));  // the finger that leaves the bar
  bus->inventoryDragStarted.Invoke(item);
  // The other selected item is let go: deselected, then clicked (its second click here).
  EXPECT_THAT(TakeHeard(), ElementsAre("coin put back", "coin tapped", "g"));
  EXPECT_EQ(controller->selectedInventoryItem, nullptr);

  EXPECT_TRUE(key->activeSelf());
  // x and y come from the finger at (2, 1), while z stays at the 3 the key was created with.
  EXPECT_EQ(key->transform().position(), engine::Vector3(2, 1, 3));
  EXPECT_EQ(key->transform().localScale(), engine::Vector3(1.5f, 1.5f, 1.5f));
  EXPECT_FALSE(key->transform().Find("Room picture")->gameObject().activeSelf());
  engine::SceneObject& dragged = key->transform().Find("Dragged picture")->gameObject();
  EXPECT_TRUE(dragged.activeSelf());
  for (auto* sprite : dragged.GetComponentsInChildren<engine::SpriteRenderer>(true))
    EXPECT_EQ(sprite->sharedMaterial, material.get());
  EXPECT_FALSE(key->GetComponent<CollectableObject>()->isActive);
  EXPECT_FALSE(key->GetComponent<ClickEventObject>()->isActive);
  EXPECT_TRUE(follow->isActive);
  EXPECT_TRUE(key->GetComponent<engine::BoxCollider2D>()->enabled());
  EXPECT_EQ(interaction->dragObject, key);

  Move(Px(3, -1));
  // The move changes (2, 1, 3) to (3, -1, 3) through the probe's own drag handler, which proves
  // that the input hub now feeds the room object.
  EXPECT_EQ(key->transform().position(), engine::Vector3(3, -1, 3));
  Release();
  // The move gives the single drag, and the release arrives with `isClick` false, which is written
  // as 0.
  EXPECT_THAT(follow->calls, ElementsAre("drag", "up click=0"));
  // Releasing ends the hand-over: the hub no longer holds the key's collection.
  EXPECT_EQ(input->activeInteractableCollection, nullptr);
}

TEST_F(HandOverTest, AnObjectWithoutChildrenKeepsItsLookAndAMissingOneIsReported) {
  engine::SceneObject* plain = RoomObject("Stone", 0, 3);
  plain->AddComponent<FollowFinger>();
  plain->GetComponent<InteractableCollection>()->GetInteractables();
  plain->SetActive(false);
  Press(Px(1, 1));
  bus->inventoryDragStarted.Invoke(Item("Stone"));
  EXPECT_TRUE(plain->activeSelf());
  // Even without pictures to swap, the object is shown and moved under the finger, keeping its z
  // of 0.
  EXPECT_EQ(plain->transform().position(), engine::Vector3(1, 1, 0));

  bus->inventoryDragStarted.Invoke(Item("Nothing"));
  EXPECT_TRUE(log.Contains("StartDraggingFromInventory: no room object named \"Nothing\""));
  // The failed lookup returns before touching the input hub, so Stone from the first hand-over is
  // still the active collection.
  EXPECT_EQ(input->activeInteractableCollection->interactableName, "Stone");
}

}  // namespace
}  // namespace level_testing
