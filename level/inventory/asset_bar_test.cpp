/*
 * These tests drive the real asset bar through collecting, removing, selecting, dropping,
 * scrolling and fading, and read the result back from the scene tree, the scroll bar value, image
 * alphas and the log. The base test creates five hidden entries, A to E, and Collect shows the
 * first few of them. Effects that take time are checked by running the clock part of the way and
 * then past the end. The drop tests build on the same bar and send accepted drops over the event
 * bus to conditions set up in groups.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/inventory/asset_bar_test_fixture.h"
#include "level/drag/droppable_object.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using Interfaces::Interactable::DroppableObject;

class AssetBarTest : public BarFixture {
 public:
  // The entries must be in the list before Setup, which is where the bar reads them.
  AssetBarTest() {
    for (const char* name : {"A", "B", "C", "D", "E"}) items.push_back(BarItem(name));
    assetBar->Setup();
    Step();
  }
  // Shows the first `count` of the five entries, so `count` must not exceed 5. The forced canvas
  // update lays the list out at once, so positions and scrolling can be tested without waiting for
  // a frame.
  void Collect(int count) {
    for (int i = 0; i < count; ++i) assetBar->AddAsset(&items[size_t(i)]->gameObject());
    engine::Canvas::ForceUpdateCanvases();
  }
  std::vector<InventoryObjectCollection*> items;
};

TEST_F(AssetBarTest, ThreeCollectedItemsShowThreeEntriesAndTwoDividersAndTheArrowsRest) {
  Collect(3);
  EXPECT_EQ(Shown(), "Item A | Item B | Item C");
  EXPECT_EQ(assetBar->getNumberOfActiveAssets(), 3);
  // The last position counts dividers too: 3 entries + 2 dividers = 5.
  EXPECT_EQ(assetBar->getLastPositionInAssetbar(), 5);
  EXPECT_EQ(assetBar->assetInAssetBar, items[2]);
  // 3 x 90 + 2 x 10 = 290 pixels, exactly the window height, so there is nothing to scroll.
  EXPECT_FALSE(view->vertical);
  // The three fill the window from its top.
  EXPECT_FLOAT_EQ(At(items[0]).y, kWindowTop - 45);
  EXPECT_FLOAT_EQ(At(items[2]).y, kWindowBottom + 45);

  const float before = scrollBar->value();
  assetBar->ArrowDown();
  assetBar->ArrowUp();
  RunFor(0.5);
  EXPECT_FLOAT_EQ(scrollBar->value(), before);
  EXPECT_FALSE(log.Contains("Arrow"));
}

TEST_F(AssetBarTest, FiveEntriesScrollAndEachArrowPressMovesHalfTheListOverItsTime) {
  Collect(5);
  EXPECT_EQ(Shown(), "Item A | Item B | Item C | Item D | Item E");
  EXPECT_TRUE(view->vertical);
  assetBar->ArrowDown();
  EXPECT_TRUE(log.Contains("ArrowDown: 0.5"));
  RunFor(0.2);
  EXPECT_NEAR(scrollBar->value(), 0.75f, 0.02f);
  RunFor(0.25);
  EXPECT_FLOAT_EQ(scrollBar->value(), 0.5f);
  // The list follows the bar: entry C (the middle one of five) is in the middle of the window.
  EXPECT_FLOAT_EQ(At(items[2]).y, 256);
  assetBar->ArrowDown();
  RunFor(0.45);
  EXPECT_FLOAT_EQ(scrollBar->value(), 0);
  assetBar->ArrowDown();  // already at the end
  RunFor(0.45);
  EXPECT_FLOAT_EQ(scrollBar->value(), 0);
  assetBar->ArrowUp();
  EXPECT_TRUE(log.Contains("ArrowUp: 0.5"));
  RunFor(0.45);
  EXPECT_FLOAT_EQ(scrollBar->value(), 0.5f);
}

// Four entries need 390 pixels and scroll; the three left after the removal fit the 290-pixel
// window again.
TEST_F(AssetBarTest, RemovingAnEntryHidesItBehindTheOthersAndRebuildsTheDividers) {
  Collect(4);
  EXPECT_TRUE(view->vertical);
  assetBar->RemoveAsset(&items[1]->gameObject());
  EXPECT_EQ(Shown(), "Item A | Item C | Item D");
  EXPECT_FALSE(items[1]->gameObject().activeSelf());
  // Shown() skips hidden children, so the place of the removed entry behind the others is checked
  // on the list itself.
  EXPECT_EQ(content->transform().GetChild(content->transform().childCount() - 1)->gameObject().name(), "Item B");
  EXPECT_FALSE(view->vertical);
}

TEST_F(AssetBarTest, EntriesShownInPlaceStillGetDividersBetweenThem) {
  // Shown where they stand (as a direct put into the bar does): the hidden ones are moved behind
  // the shown ones, which keep the order they were shown in.
  assetBar->AddAsset(&items[3]->gameObject());
  assetBar->AddAsset(&items[1]->gameObject());
  EXPECT_EQ(Shown(), "Item D | Item B");
  EXPECT_EQ(content->transform().GetChild(0)->gameObject().name(), "Item D");
  // Child 1 is the divider, which puts the second shown entry at index 2.
  EXPECT_EQ(content->transform().GetChild(2)->gameObject().name(), "Item B");
}

TEST_F(AssetBarTest, TheFrameFadesInOnTheSelectedEntryAndOutWhenTappedAgain) {
  Collect(3);
  bus->inventorySelect.Invoke(items[1]);
  EXPECT_EQ(assetBar->selected, &items[1]->gameObject());
  EXPECT_EQ(frame->transform().parent(), &items[1]->transform());
  EXPECT_EQ(frame->transform().position(), items[1]->transform().position());
  // The fixture sets the fade to 0.25 seconds, so 0.3 seconds is enough to finish it.
  RunFor(0.3);
  EXPECT_FLOAT_EQ(frame->img->color.a, 1);

  // Starting to drag the selected entry keeps it selected.
  bus->inventoryDragStarted.Invoke(items[1]);
  EXPECT_EQ(assetBar->selected, &items[1]->gameObject());

  // Another entry takes the frame.
  bus->inventorySelect.Invoke(items[2]);
  EXPECT_EQ(assetBar->selected, &items[2]->gameObject());
  EXPECT_EQ(frame->transform().parent(), &items[2]->transform());

  // Selecting the entry that is already selected clears the selection, and the frame goes back to
  // the list's parent instead of staying under the entry.
  bus->inventorySelect.Invoke(items[2]);
  EXPECT_EQ(assetBar->selected, nullptr);
  EXPECT_EQ(frame->transform().parent(), content->transform().parent());
  RunFor(0.1);
  EXPECT_GT(frame->img->color.a, 0);  // fading out
  RunFor(0.2);
  EXPECT_FLOAT_EQ(frame->img->color.a, 0);
}

TEST_F(AssetBarTest, AnIncompleteItemCannotBeSelectedAndDeselectingAtOnceHidesTheFrame) {
  Collect(2);
  // A higher completeIndex makes the entry incomplete, so the Select below must leave `selected`
  // null.
  items[0]->completeIndex = 2;
  assetBar->Select(&items[0]->gameObject(), true);
  EXPECT_EQ(assetBar->selected, nullptr);

  assetBar->Select(&items[1]->gameObject(), true);
  RunFrames(3);  // the frame is fading in
  assetBar->Deselect(false);
  EXPECT_FLOAT_EQ(frame->img->color.a, 0);
  // Longer than a whole 0.25-second fade, so a fade in that was still running would show up here.
  RunFor(0.3);
  EXPECT_FLOAT_EQ(frame->img->color.a, 0);  // the fade in does not bring it back
}

TEST_F(AssetBarTest, TheDarkPanelAndTheCloseButtonFollowTheZoomZones) {
  MakeZone("P");
  zones->Setup();
  zones->FindZoomZoneAndOpen("P", {}, false);
  EXPECT_TRUE(close->activeSelf());
  RunFor(0.3);
  EXPECT_FLOAT_EQ(panel->img->color.a, 1);
  zones->CloseLastZoomZone(true);
  Settle();
  EXPECT_FALSE(close->activeSelf());
  RunFor(0.3);
  EXPECT_FLOAT_EQ(panel->img->color.a, 0);
}

// Interactability switches at once in both directions; only the alpha takes time, reaching about
// 0.5 halfway through the 0.4 seconds.
TEST_F(AssetBarTest, ShowingAndHidingFadeTheBarOverFourTenthsOfASecond) {
  assetBar->HideAssetBar();
  EXPECT_FALSE(group->interactable);
  RunFor(0.2);
  EXPECT_NEAR(group->alpha, 0.5f, 0.03f);
  RunFor(0.25);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  assetBar->ShowAssetBar();
  EXPECT_TRUE(group->interactable);
  RunFor(0.45);
  EXPECT_FLOAT_EQ(group->alpha, 1);
}

// ---- accepted drops ----

class DropCountTest : public AssetBarTest {
 public:
  DropCountTest() { spot = Interactable("Door"); }
  // A room object of bar item `name` that allows `amount` good drops.
  DroppableObject* Droppable(const std::string& name, int amount) {
    engine::SceneObject* o = RoomObject(name, 0, 0);
    auto* d = o->AddComponent<DroppableObject>();
    d->amount = amount;
    o->GetComponent<InteractableCollection>()->GetInteractables();
    return d;
  }
  InteractableObject* spot = nullptr;
};

// A has one use and B has two, and each has one condition on the door. A's drop takes its amount
// from 1 to 0, which removes the entry and clears its selection. B's drop takes it from 2 to 1, so
// B stays.
TEST_F(DropCountTest, ALimitedItemLeavesTheBarAfterItsLastGoodDrop) {
  Group("g", {Task({Cond(ConditionEvent::DroppedOn, {"A", "Door"}, "a used"),
                    Cond(ConditionEvent::DroppedOn, {"B", "Door"}, "b used")})});
  controller->ResetLevelStats();
  Collect(3);
  DroppableObject* a = Droppable("A", 1);
  DroppableObject* b = Droppable("B", 2);
  assetBar->Select(&items[0]->gameObject(), true);
  bus->interactableDroppedOn.Invoke(a, spot);
  EXPECT_EQ(a->amount, 0);
  EXPECT_EQ(Shown(), "Item B | Item C");
  EXPECT_EQ(assetBar->selected, nullptr);

  bus->interactableDroppedOn.Invoke(b, spot);
  EXPECT_EQ(b->amount, 1);
  EXPECT_EQ(Shown(), "Item B | Item C");

  // A drop that matches nothing counts nothing.
  bus->interactableDroppedOn.Invoke(b, spot);
  EXPECT_EQ(b->amount, 1);
}

// A's drop matches only a non-flow condition, so its single use is kept. B's drop does meet a flow
// condition, but an amount of -1 means unlimited and is not counted down.
TEST_F(DropCountTest, ANonFlowDropAndAnUnlimitedItemKeepTheirUses) {
  TaskCollection* g = Group("g", {Task({Click("Z", "z")})});
  g->nonFlowConditions.push_back(Cond(ConditionEvent::DroppedOn, {"A", "Door"}, "a tried"));
  Group("h", {Task({Cond(ConditionEvent::DroppedOn, {"B", "Door"}, "b used")})});
  controller->ResetLevelStats();
  Collect(2);
  DroppableObject* a = Droppable("A", 1);
  DroppableObject* b = Droppable("B", -1);
  bus->interactableDroppedOn.Invoke(a, spot);
  EXPECT_EQ(a->amount, 1);
  bus->interactableDroppedOn.Invoke(b, spot);
  EXPECT_EQ(b->amount, -1);
  EXPECT_EQ(Shown(), "Item A | Item B");
}

// ---- scrolling into view ----

TEST_F(AssetBarTest, AHintOnAnEntryOutOfSightPointsAtTheNearerAnchorWhileTheListScrollsToIt) {
  Collect(5);
  // With the list at its top, E's centre lies 445 pixels below 401, at y -44, well under the
  // window bottom at 111. The call therefore returns the bottom anchor and also starts the scroll;
  // once E is in view, the same call returns E's own position.
  const engine::Vector3 aim = assetBar->returnPos(&items[4]->gameObject(), true);
  EXPECT_EQ(aim, bottom->transform().position());
  EXPECT_TRUE(log.Contains("MOVING UP"));
  RunFor(0.5);
  EXPECT_TRUE(log.Contains("DONE MOVING UP"));
  EXPECT_GE(At(items[4]).y, kWindowBottom);
  EXPECT_EQ(assetBar->returnPos(&items[4]->gameObject(), true), items[4]->transform().position());

  // Bringing E into view has pushed A above the window, so the hint now uses the top anchor and
  // the list scrolls the other way.
  EXPECT_EQ(assetBar->returnPos(&items[0]->gameObject(), true), top->transform().position());
  RunFor(0.5);
  EXPECT_TRUE(log.Contains("DONE MOVING DOWN"));
  EXPECT_LE(At(items[0]).y, kWindowTop);
}

TEST_F(AssetBarTest, AScrollIntoViewStopsAtTheEndOfTheList) {
  Collect(5);
  // An anchor no entry can pass: the routine would step for ever without the end test.
  bottom->transform().SetPosition({kEntryX, 2000, 0});
  assetBar->MoveUpToView(&items[4]->gameObject());
  // These frames must cover the whole travel of the scroll value from 1 to 0, as the list starts
  // at its top.
  RunFrames(21);
  EXPECT_FLOAT_EQ(scrollBar->value(), 0);
  EXPECT_FALSE(assetBar->activeTopCoroutine.running());
  EXPECT_TRUE(log.Contains("DONE MOVING UP"));

  // The mirror case, starting from the end of the list: A can never get below this anchor, so only
  // reaching 1 stops the routine.
  top->transform().SetPosition({kEntryX, -2000, 0});
  assetBar->MoveDownToView(&items[0]->gameObject());
  RunFrames(21);
  EXPECT_FLOAT_EQ(scrollBar->value(), 1);
  EXPECT_FALSE(assetBar->activeBottomCoroutine.running());
  EXPECT_TRUE(log.Contains("DONE MOVING DOWN"));
}

TEST_F(AssetBarTest, PositionIdsAndLookups) {
  Collect(3);
  // B, the second shown entry, has id 2, and a null object gives 0.
  EXPECT_EQ(assetBar->GetAssetbarPositionID(&items[1]->gameObject()), 2);
  EXPECT_EQ(assetBar->GetAssetbarPositionID(nullptr), 0);
  EXPECT_EQ(assetBar->GetAssetInAssetbar("C"), items[2]);
  EXPECT_EQ(assetBar->GetAssetInAssetbar("Nothing"), nullptr);
  // D has not been collected, so these lookups between a room object and its bar entry must also
  // find hidden entries.
  engine::SceneObject* room = RoomObject("D", 1, 1);
  EXPECT_EQ(assetBar->GetAssetInAssetbar(room), items[3]);
  EXPECT_EQ(assetBar->GetAssetInInteractables(&items[3]->gameObject()), room->GetComponent<InteractableCollection>());
  // An object without a bar entry is reported in the log and does not stop the caller.
  assetBar->AddAsset(Create("Stranger"));
  EXPECT_TRUE(log.Contains("AssetBar.AddAsset: no bar entry for \"Stranger\""));
}

}  // namespace
}  // namespace level_testing
