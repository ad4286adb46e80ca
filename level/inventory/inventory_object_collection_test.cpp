/*
 * Checks the asset bar from collecting an item to tapping, dragging and crafting with it.
 * InventoryTest puts entries into the bar, and two further fixtures build on it: one prepares a
 * crafting base with its zone and pieces, the other four collected items with a matching room
 * object. Each test drives the entries through simulated pointers, bus events or direct calls,
 * then reads back counts, visibility, selection and the events heard. Entries are created before
 * Setup and collected after it, and delayed effects need RunFor or Settle before they can be
 * checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/inventory/asset_bar_test_fixture.h"
#include "level/drag/draggable_object.h"
#include "level/drag/droppable_object.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Interfaces::Interactable::DraggableObject;
using Interfaces::Interactable::DroppableObject;

class InventoryTest : public BarFixture {
 public:
  // Puts the room object (or entry) `obj` into the bar.
  void Collect(InventoryObjectCollection* item) {
    assetBar->AddAsset(&item->gameObject());
    // The canvases are updated at once, so that the layout is current when a test goes on to ask
    // for an entry's position.
    engine::Canvas::ForceUpdateCanvases();
  }
};

// One unit takes the count from 1 to 0, which completes the entry on its first appearance.
// Removing it afterwards must also take it off the hint hand's list, which happens through
// OnDisable.
TEST_F(InventoryTest, APlainItemCollectedOnceIsShownCompleteAndItsBehavioursWake) {
  InventoryObjectCollection* key = BarItem("Key");
  // The flag is true by default, so it is switched off first; otherwise the later check would pass
  // even if completion woke nothing.
  key->GetComponent<DraggableInventoryObject>()->isAcitve = false;
  assetBar->Setup();
  Step();
  Collect(key);
  EXPECT_TRUE(key->gameObject().activeSelf());
  EXPECT_TRUE(key->hasAppeared());
  EXPECT_EQ(key->maxAmount, 1);
  EXPECT_EQ(key->completeIndex, 0);
  EXPECT_TRUE(key->isComplete());
  EXPECT_TRUE(key->GetComponent<DraggableInventoryObject>()->isAcitve);
  // The picture waits for the appear animation, transparent.
  EXPECT_FLOAT_EQ(key->transform().GetChild(0)->gameObject().GetComponent<engine::Image>()->color.a, 0);
  // The hint hand knows the entry once.
  EXPECT_EQ(std::count_if(hand->inventoryCollections.begin(), hand->inventoryCollections.end(),
                          [&](const auto& r) { return r.get() == key; }),
            1);
  key->RemoveFromAssetbar();
  EXPECT_FALSE(key->gameObject().activeSelf());
  EXPECT_TRUE(std::none_of(hand->inventoryCollections.begin(), hand->inventoryCollections.end(),
                           [&](const auto& r) { return r.get() == key; }));
}

// Three parts feed one composite that starts with 3 units missing. The first part leaves 2, so the
// label reads 3 - 2 over 3, and the last two bring it to 3/3 and make the composite selectable.
TEST_F(InventoryTest, ACompositeShowsWithItsFirstPartAndCountsItsPartsWithADelay) {
  InventoryObjectCollection* torch = BarItem("Torch", 3);
  torch->hasCounter = true;
  engine::SceneObject* label = Create("Counter", &torch->gameObject());
  torch->amountText = label->AddComponent<engine::Text>();
  // The label starts hidden, so that its later visibility can only come from the delayed SetText.
  label->SetActive(false);
  std::vector<InventoryObjectCollection*> parts;
  for (const char* name : {"Lens", "Bulb", "Case"}) parts.push_back(BarItem(name, 1, &torch->gameObject()));
  assetBar->Setup();
  Step();
  EXPECT_EQ(parts[0]->GetParent(), torch);
  // CheckParent has put the part's own behaviours to sleep, so only the composite can respond to
  // the player.
  EXPECT_FALSE(parts[0]->GetComponent<SelectableInventoryObject>()->isAcitve);
  EXPECT_FALSE(parts[0]->GetComponent<DraggableInventoryObject>()->isAcitve);

  Collect(parts[0]);
  EXPECT_TRUE(torch->gameObject().activeSelf());
  EXPECT_TRUE(parts[0]->gameObject().activeSelf());
  EXPECT_FALSE(parts[1]->gameObject().activeSelf());
  EXPECT_EQ(torch->maxAmount, 3);
  EXPECT_EQ(torch->completeIndex, 2);
  EXPECT_EQ(Shown(), "Item Torch");  // the composite is one entry
  // The count has already changed, but the label waits for the 0.2 s delay.
  EXPECT_FALSE(label->activeSelf());
  RunFor(0.2);
  EXPECT_TRUE(label->activeSelf());
  EXPECT_EQ(torch->amountText->text, "1/3");

  // Still missing parts: it cannot be selected.
  bus->inventorySelect.Invoke(torch);
  EXPECT_EQ(assetBar->selected, nullptr);

  // Both parts arrive before either delayed refresh runs, so the label is expected to show the
  // final count.
  Collect(parts[1]);
  Collect(parts[2]);
  RunFor(0.25);
  EXPECT_EQ(torch->amountText->text, "3/3");
  EXPECT_TRUE(torch->isComplete());
  EXPECT_EQ(parts[0]->completeIndex, 1);  // a part's own count is left alone
  bus->inventorySelect.Invoke(torch);
  EXPECT_EQ(assetBar->selected, &torch->gameObject());
}

// The entry appears, which captures its total of 2, yet collecting it takes no unit off. For such
// an item the units stand for pieces still to be placed, as the crafting tests below show.
TEST_F(InventoryTest, AnItemNamedAmongTheLevelsZoneNamesIsShownWithoutLosingAUnit) {
  level->zoomZoneNames = {"Toolbox"};
  InventoryObjectCollection* toolbox = BarItem("Toolbox", 2);
  assetBar->Setup();
  Step();
  Collect(toolbox);
  EXPECT_TRUE(toolbox->gameObject().activeSelf());
  EXPECT_EQ(toolbox->completeIndex, 2);
  EXPECT_EQ(toolbox->maxAmount, 2);
  EXPECT_FALSE(toolbox->isComplete());
}

// ---- a crafting base ----

class CraftingBaseTest : public InventoryTest {
 public:
  // Builds a base that needs two pieces, with one drop condition for each piece on the same slot.
  // The zone turns the base into the lamp after half a second. The base and both pieces are
  // collected, while the lamp stays out of the bar so that a test can see it arrive.
  CraftingBaseTest() {
    level->zoomZoneNames = {"Torch kit"};
    kit = BarItem("Torch kit", 2);
    marker = Create("Crafting marker", &kit->gameObject());
    marker->SetActive(false);
    kit->mainCraftingObjectIndicator = marker;
    lamp = BarItem("Lamp");
    battery = BarItem("Battery");
    bulb = BarItem("Bulb");
    Zone z = MakeZone("Torch kit");
    z.zone->craftingObject = true;
    z.zone->craftsInto = "Lamp";
    z.zone->craftsIntoDelay = 0.5f;
    z.object->AddComponent<InteractableCollection>()->interactableName = "Torch kit";
    spot = Interactable("Kit slot");
    Group("g", {Task({Cond(ConditionEvent::DroppedOn, {"Battery", "Kit slot"}, "battery in"),
                      Cond(ConditionEvent::DroppedOn, {"Bulb", "Kit slot"}, "bulb in")})});
    // Names are recorded in order, so a test can tell both that the event came and how often.
    bus->assetCrafted.AddListener([this](InventoryObjectCollection* i) { crafted.push_back(i->interactableName); });
    assetBar->Setup();
    RunFrames(2);
    for (InventoryObjectCollection* item : {kit, battery, bulb}) Collect(item);
  }

  // Makes a separate room object with the piece's name, because drops are reported for room
  // objects and not for bar entries. GetInteractables runs after the droppable is added, since the
  // component did not exist before that.
  DroppableObject* Piece(const std::string& name) {
    engine::SceneObject* o = RoomObject(name, 0, 0);
    DroppableObject* d = o->AddComponent<DroppableObject>();
    o->GetComponent<InteractableCollection>()->GetInteractables();
    return d;
  }

  InventoryObjectCollection* kit = nullptr;
  InventoryObjectCollection* lamp = nullptr;
  InventoryObjectCollection* battery = nullptr;
  InventoryObjectCollection* bulb = nullptr;
  engine::SceneObject* marker = nullptr;
  InteractableObject* spot = nullptr;
  std::vector<std::string> crafted;
};

// With 2 units missing, a tap goes to the zone and not to selection. The second tap finds the same
// id on top and returns early, so the zone is listed once and nothing is selected.
TEST_F(CraftingBaseTest, TappingTheIncompleteBaseOpensItsZoneOnce) {
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(kit->completeIndex, 2);
  TapUi(At(kit));
  EXPECT_EQ(OpenIds(), "Torch kit");
  Settle();
  TapUi(At(kit));  // its zone is on top: nothing more
  Settle();
  EXPECT_EQ(OpenIds(), "Torch kit");
  EXPECT_EQ(assetBar->selected, nullptr);
}

TEST_F(CraftingBaseTest, TheLastPiecePlacedRaisesTheCraftedEventAndTheResultTakesTheBasesPlace) {
  // The zone has to be open first, because SetCompleteIndex raises the crafted event only while
  // the zone on top carries the base's name.
  TapUi(At(kit));
  Settle();
  // The position is noted before crafting, to compare with the place the lamp takes later.
  const int kitIndex = kit->transform().GetSiblingIndex();
  bus->interactableDroppedOn.Invoke(Piece("Battery"), spot);
  // The first piece takes the count from 2 to 1, which is not yet enough for the event.
  EXPECT_EQ(kit->completeIndex, 1);
  EXPECT_THAT(crafted, IsEmpty());
  EXPECT_FALSE(battery->gameObject().activeSelf());  // used up

  bus->interactableDroppedOn.Invoke(Piece("Bulb"), spot);
  EXPECT_EQ(kit->completeIndex, 0);
  EXPECT_THAT(crafted, ElementsAre("Torch kit"));

  // Runs just past the 0.5 s crafting delay, so the swap of base and lamp has taken place.
  RunFor(0.55);
  EXPECT_TRUE(lamp->gameObject().activeSelf());
  EXPECT_TRUE(lamp->isComplete());
  EXPECT_FALSE(kit->gameObject().activeSelf());
  EXPECT_EQ(lamp->transform().GetSiblingIndex(), kitIndex);
  EXPECT_EQ(Shown(), "Item Lamp");
  Settle();
  EXPECT_FALSE(zones->isSomethingOpened());
}

// ---- taps and drags on the items ----

class ItemPointerTest : public InventoryTest {
 public:
  // Collects four items and prepares a room object that shares the name Key, hidden until a drag
  // brings it out. The tasks wait for the key to be selected and then deselected.
  ItemPointerTest() {
    interaction->interactionCamera = camera;
    key = BarItem("Key");
    coin = BarItem("Coin");
    BarItem("Cup");
    BarItem("Pen");
    room = RoomObject("Key", -4, -2);
    room->AddComponent<DraggableObject>();
    room->GetComponent<InteractableCollection>()->GetInteractables();
    room->SetActive(false);
    Group("g", {Task({Cond(ConditionEvent::Selected, {"Key"}, "key selected")}),
                Task({Cond(ConditionEvent::Deselected, {"Key"}, "key put back")})});
    controller->ResetLevelStats();
    assetBar->Setup();
    Step();
    for (const char* name : {"Key", "Coin", "Cup", "Pen"}) Collect(assetBar->GetAssetInAssetbar(name));
    // Empties the record, so that tests see only the reactions they cause themselves.
    TakeHeard();
  }
  InventoryObjectCollection* key = nullptr;
  InventoryObjectCollection* coin = nullptr;
  engine::SceneObject* room = nullptr;
};

// Both taps raise the same select event; whether it selects or deselects depends on the current
// selection. The second tap also finishes the last task, so the group's own reaction follows the
// task's.
TEST_F(ItemPointerTest, TappingAnItemSelectsItAndTappingAgainDeselectsItThroughTheBusAndTheTasks) {
  std::vector<std::string> selects;
  bus->inventorySelect.AddListener([&](InventoryObjectCollection* i) { selects.push_back(i->interactableName); });
  TapUi(At(key));
  EXPECT_THAT(selects, ElementsAre("Key"));
  EXPECT_EQ(assetBar->selected, &key->gameObject());
  EXPECT_EQ(controller->selectedInventoryItem, key);
  EXPECT_THAT(TakeHeard(), ElementsAre("key selected"));

  TapUi(At(key));
  EXPECT_THAT(selects, ElementsAre("Key", "Key"));
  EXPECT_EQ(assetBar->selected, nullptr);
  EXPECT_EQ(controller->selectedInventoryItem, nullptr);
  EXPECT_THAT(TakeHeard(), ElementsAre("key put back", "g"));
}

TEST_F(ItemPointerTest, TapsAreIgnoredWhileInputIsOffAndForTheSecondaryButton) {
  input->DisableInputs();
  TapUi(At(key));
  EXPECT_EQ(assetBar->selected, nullptr);
  // Input is on again before the second half, so only the button can be the reason the click is
  // ignored.
  input->EnableInputs();
  engine::PointerEventData secondary;
  secondary.button = engine::PointerButton::Right;
  key->GetComponent<SelectableInventoryObject>()->OnPointerClick(secondary);
  EXPECT_EQ(assetBar->selected, nullptr);
}

// The noted distances fit about 64 pixels to a world unit: 60 / 64 is 0.94 and 70 / 64 is 1.09.
// The first move must do nothing and the second must start the drag, so the threshold lies between
// them.
TEST_F(ItemPointerTest, ADragStartsOnlyPastItsThresholdToTheLeftAndHandsOverToTheRoomObject) {
  std::vector<std::string> drags;
  bus->inventoryDragStarted.AddListener([&](InventoryObjectCollection* i) { drags.push_back(i->interactableName); });
  EXPECT_TRUE(view->vertical);
  const engine::Vector2 at = At(key);
  Press(at);
  Move({at.x - 60, at.y});  // 0.94 world units
  EXPECT_THAT(drags, IsEmpty());
  EXPECT_FALSE(room->activeSelf());
  Move({at.x - 70, at.y});  // 1.09
  EXPECT_THAT(drags, ElementsAre("Key"));
  EXPECT_EQ(assetBar->selected, &key->gameObject());
  EXPECT_FALSE(view->vertical);  // four entries, but the list holds still while the item is out
  EXPECT_TRUE(room->activeSelf());
  // The expected place is worked out from the same screen point as the last move, so the room
  // object must sit right under the finger.
  const engine::Vector3 finger = camera->ScreenToWorldPoint({at.x - 70, at.y, 0});
  EXPECT_FLOAT_EQ(room->transform().position().x, finger.x);
  EXPECT_FLOAT_EQ(room->transform().position().y, finger.y);
  EXPECT_EQ(input->activeInteractableCollection, room->GetComponent<InteractableCollection>());
  Move({at.x - 200, at.y});
  EXPECT_THAT(drags, ElementsAre("Key"));  // one drag per press
  Release();
  EXPECT_FALSE(key->GetComponent<DraggableInventoryObject>()->isDragging);
}

// One direction to try: the test's name suffix and the whole pointer offset in pixels.
struct DragCase {
  const char* name;
  engine::Vector2 move;
};

class NoDragTest : public ItemPointerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(NoDragTest, OtherDirectionsStartNoDrag) {
  int drags = 0;
  bus->inventoryDragStarted.AddListener([&](InventoryObjectCollection*) { ++drags; });
  const engine::Vector2 at = At(key);
  Press(at);
  // The offset is covered in four equal steps, so the upward case passes 37.5, 75, 112.5 and 150
  // pixels and the check covers the way there as well as the end.
  for (int k = 1; k <= 4; ++k) Move(at + GetParam().move * (float(k) / 4));
  Release();
  EXPECT_EQ(drags, 0);
}

INSTANTIATE_TEST_SUITE_P(Directions, NoDragTest,
                         ::testing::Values(DragCase{"Right", {60, 0}}, DragCase{"Up", {0, 150}},
                                           DragCase{"Down", {0, -150}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemPointerTest, ASecondFingerCancelsThePress) {
  int drags = 0;
  bus->inventoryDragStarted.AddListener([&](InventoryObjectCollection*) { ++drags; });
  const engine::Vector2 at = At(key);
  Press(at);
  // The last argument is the pointer id, which makes this a second finger beside the one already
  // down.
  Press({100, 100}, 1);
  EXPECT_FALSE(key->GetComponent<DraggableInventoryObject>()->selected);
  // This distance to the left would start a drag for a single finger, as the threshold test shows.
  Move({at.x - 150, at.y});
  EXPECT_EQ(drags, 0);
}

TEST_F(ItemPointerTest, AnIncompleteItemIsNotDragged) {
  // Collecting completed the key in the fixture, so both the count and the flag are set back by
  // hand.
  key->completeIndex = 1;
  key->complete = false;
  int drags = 0;
  bus->inventoryDragStarted.AddListener([&](InventoryObjectCollection*) { ++drags; });
  const engine::Vector2 at = At(key);
  Press(at);
  Move({at.x - 150, at.y});
  Release();
  EXPECT_EQ(drags, 0);
}

TEST_F(ItemPointerTest, ThePressFreezesTheCameraZoomAndTheReleaseFreesItWhenNoZoneIsOpen) {
  // The flag is static and shared beyond this test, so its starting value is set here and not
  // assumed.
  CameraMoveController::zoomEnabled = true;
  const engine::Vector2 at = At(coin);
  Press(at);
  EXPECT_FALSE(CameraMoveController::zoomEnabled);
  Release();
  EXPECT_TRUE(CameraMoveController::zoomEnabled);
}

}  // namespace
}  // namespace level_testing
