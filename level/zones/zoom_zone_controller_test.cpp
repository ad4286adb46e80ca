#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guidance/ftu_events_log.h"
#include "guidance/kv_tutorial_control.h"
#include "level/inventory/inventory_object_collection.h"
#include "level/minigame/minigame_object.h"
#include "level/zones/skip_adding_zoom_zone_material.h"
#include "level/zones/zoom_zone_test_fixture.h"
#include "shell/gameplay_screen.h"
#include "shell/single_level.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A room entry opens P; an entry in P opens Q; an entry in Q opens R. U is opened by a second
// room entry and leads nowhere.
class ZoomZoneTest : public ZoneFixture {
 public:
  ZoomZoneTest() {
    p = MakeZone("P");
    q = MakeZone("Q");
    r = MakeZone("R");
    u = MakeZone("U");
    entryP = Entry("P", nullptr, {-3, 1, 1});
    entryU = Entry("U", nullptr, {3, -1, 1});
    entryQ = Entry("Q", p.content, {1, 0, 0});
    entryR = Entry("R", q.content, {-1, 0, 0});
    RunFrames(2);
  }

  // Opens a zone by id from the world origin and lets it settle.
  void OpenNow(const std::string& id) {
    zones->FindZoomZoneAndOpen(id, {}, false);
    Settle();
  }

  Zone p, q, r, u;
  ZoomZoneClickObject* entryP = nullptr;
  ZoomZoneClickObject* entryU = nullptr;
  ZoomZoneClickObject* entryQ = nullptr;
  ZoomZoneClickObject* entryR = nullptr;
};

TEST_F(ZoomZoneTest, TappingNestedEntriesStacksZonesInDepthWithTheirLayersMaterialsAndTags) {
  engine::SceneObject* glow = Create("Q glow", q.content);
  auto* glowSprite = glow->AddComponent<engine::SpriteRenderer>();
  glow->AddComponent<SkipAddingZoomZoneMaterial>();
  engine::Material own("Glow");
  glowSprite->sharedMaterial = &own;
  auto* mesh = Create("Q text", q.content)->AddComponent<engine::MeshRenderer>();

  Tap(-3, 1);  // the room entry of P
  Settle();
  EXPECT_EQ(OpenIds(), "P");
  EXPECT_FLOAT_EQ(p.content->transform().position().z, -4);
  EXPECT_EQ(p.sprite->sortingLayerName, "ZoomZone0");
  EXPECT_EQ(p.sprite->sharedMaterial.get(), Mat(0));
  EXPECT_EQ(entryQ->gameObject().tag(), "colliderTag");

  Tap(1, 0);  // the entry of Q inside P, in front of the blocker
  Settle();
  EXPECT_EQ(OpenIds(), "P,Q");
  EXPECT_FLOAT_EQ(p.content->transform().position().z, 4);
  EXPECT_FLOAT_EQ(q.content->transform().position().z, -4);
  EXPECT_EQ(q.sprite->sortingLayerName, "ZoomZone1");
  EXPECT_EQ(q.sprite->sharedMaterial.get(), Mat(1));
  EXPECT_EQ(glowSprite->sortingLayerName, "ZoomZone1");
  EXPECT_EQ(glowSprite->sharedMaterial.get(), &own);
  EXPECT_EQ(mesh->sortingLayerName, "ZoomZone1");
  EXPECT_EQ(p.sprite->sortingLayerName, "ZoomZone0");
  // Only the top zone's objects take drops.
  for (engine::SceneObject* o : {q.content, &q.sprite->gameObject(), &entryR->gameObject(), glow})
    EXPECT_EQ(o->tag(), "colliderTag") << o->name();
  for (engine::SceneObject* o : {p.content, &entryQ->gameObject(), &p.sprite->gameObject()})
    EXPECT_EQ(o->tag(), "Untagged") << o->name();
  EXPECT_EQ(q.object->tag(), "Untagged");
  EXPECT_FLOAT_EQ(Mat(1)->color.a, 1);  // faded in

  // Behind the blocker, P's entry to Q takes no tap; closing Q hands the tags back to P.
  zones->CloseLastZoomZone(true);
  Settle();
  EXPECT_EQ(OpenIds(), "P");
  EXPECT_FLOAT_EQ(Mat(1)->color.a, 0);  // faded out
  EXPECT_EQ(entryQ->gameObject().tag(), "colliderTag");
  EXPECT_EQ(entryR->gameObject().tag(), "Untagged");
  EXPECT_FALSE(q.content->activeSelf());
}

// A close-up holding a chain of puzzles makes the one in play current: the first shown and
// unfinished, not a finished one before it nor a hidden one after it.
TEST_F(ZoomZoneTest, TheCurrentMinigameOfAChainIsTheOneShownAndUnfinished) {
  auto* first = Create("Fuses", q.content)->AddComponent<MinigameObject>();
  engine::SceneObject* second = Create("Switch", q.content);
  auto* next = second->AddComponent<MinigameObject>();
  second->SetActive(false);

  OpenNow("P");
  OpenNow("Q");
  EXPECT_EQ(host->currentMinigame.get(), first);
  zones->CloseLastZoomZone(true);
  Settle();

  // The first is won and put away, the second shown.
  first->isActive = false;
  first->gameObject().SetActive(false);
  second->SetActive(true);
  OpenNow("Q");
  EXPECT_EQ(host->currentMinigame.get(), next);
  zones->CloseLastZoomZone(true);
  Settle();

  // Both won: the first stays the zone's minigame.
  next->isActive = false;
  OpenNow("Q");
  EXPECT_EQ(host->currentMinigame.get(), first);
}

TEST_F(ZoomZoneTest, TheBlockerTheCameraSwitchesAndTheCurrentMinigameFollowTheStack) {
  auto* marker = Create("Safe", q.content)->AddComponent<MinigameObject>();
  auto* blocker = zones->GetComponent<engine::BoxCollider2D>();
  EXPECT_FALSE(blocker->enabled());
  EXPECT_TRUE(CameraMoveController::moveEnabled);

  OpenNow("P");
  EXPECT_TRUE(blocker->enabled());
  EXPECT_FALSE(CameraMoveController::moveEnabled);
  EXPECT_FALSE(CameraMoveController::zoomEnabled);
  EXPECT_TRUE(closeButton->activeSelf());
  EXPECT_FALSE(host->currentMinigame);

  OpenNow("Q");
  EXPECT_EQ(host->currentMinigame.get(), marker);
  EXPECT_EQ(zones->minigameObject.get(), marker);

  zones->CloseLastZoomZone(true);
  Settle();
  EXPECT_TRUE(blocker->enabled());
  EXPECT_FALSE(CameraMoveController::moveEnabled);
  EXPECT_FALSE(host->currentMinigame);
  EXPECT_TRUE(closeButton->activeSelf());

  zones->CloseLastZoomZone(true);
  Settle();
  EXPECT_FALSE(zones->isSomethingOpened());
  EXPECT_FALSE(blocker->enabled());
  EXPECT_TRUE(CameraMoveController::moveEnabled);
  EXPECT_TRUE(CameraMoveController::zoomEnabled);
  EXPECT_FALSE(closeButton->activeSelf());
}

TEST_F(ZoomZoneTest, OpeningAndClosingIsRefusedWhileAnAnimationRunsOrClosingIsBlocked) {
  zones->FindZoomZoneAndOpen("P", {}, false);
  Step();
  zones->FindZoomZoneAndOpen("U", {}, false);  // P is still growing
  zones->CloseLastZoomZone(true);
  Settle();
  EXPECT_EQ(OpenIds(), "P");

  zones->BlockClosingZoomZone(true);
  zones->CloseLastZoomZone(true);
  Settle();
  EXPECT_EQ(OpenIds(), "P");
  zones->UnblockClosingZoomZone();
  zones->CloseLastZoomZone(false);
  Settle();
  EXPECT_EQ(OpenIds(), "");
  EXPECT_FALSE(p.zone->isActive);  // the zone object takes no more taps; its entry still does
  EXPECT_TRUE(entryP->isActive);

  log.Clear();
  zones->CloseLastZoomZone(true);  // nothing open
  zones->FindZoomZoneAndOpen("Nowhere", {}, false);
  EXPECT_EQ(log.Count("Close zoom zone!"), 0);
  EXPECT_EQ(log.Count("<color=red>No zoom zone with this name = Nowhere</color>"), 1);
  EXPECT_FALSE(zones->isSomethingOpened());
}

TEST_F(ZoomZoneTest, ACloseAllChainClosesThreeZonesOneAfterAnotherThenOpensTheNextZone) {
  OpenNow("P");
  OpenNow("Q");
  OpenNow("R");
  ASSERT_EQ(OpenIds(), "P,Q,R");

  const double start = now();
  zones->CloseAllZoomZones(u.zone, true, true);
  EXPECT_EQ(OpenIds(), "P,Q");  // the first close starts inside the call
  std::vector<double> closedAt;
  size_t open = 2;
  for (int frame = 0; frame < 64 && !u.zone->isOpened; ++frame) {
    Step();
    if (zones->zoomZones.size() < open) {
      open = zones->zoomZones.size();
      closedAt.push_back(now() - start);
    }
  }
  const double openedAt = now() - start;
  ASSERT_EQ(closedAt.size(), 2u);
  // Each next step comes when the previous fade-out has ended (0.2 s) and 0.02 s more.
  EXPECT_NEAR(closedAt[0], 0.22, 0.02);
  EXPECT_NEAR(closedAt[1] - closedAt[0], 0.22, 0.02);
  EXPECT_NEAR(openedAt - closedAt[1], 0.22, 0.02);
  Settle();
  EXPECT_EQ(OpenIds(), "U");
  EXPECT_FALSE(zones->closeAll);
  EXPECT_FALSE(zones->openAfter);
  EXPECT_EQ(log.Count("Close zoom zone!"), 3);
}

TEST_F(ZoomZoneTest, AZoneThatClosesTheOthersClosesTheTopOneAndItsOpeningStopsTheChain) {
  // The top zone starts closing and the new one opens at once; its fade-in stops the chain, so
  // a zone under the top one stays open (and the chain flag stays set until a later fade-out).
  const struct {
    std::vector<std::string> open;
    const char* after;
  } cases[] = {{{"P"}, "U"}, {{"P", "Q"}, "P,U"}};
  u.zone->closeOtherZoomZones = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    for (const std::string& id : c.open) OpenNow(id);
    log.Clear();
    zones->FindZoomZoneAndOpen("U", {}, false);
    EXPECT_EQ(log.Count("Close zoom zone!"), 1);
    RunFor(1);
    EXPECT_EQ(OpenIds(), c.after);
    EXPECT_TRUE(u.zone->isOpened);
    EXPECT_FALSE(zones->isMoving());
    EXPECT_TRUE(zones->closeAll);
    // Closing by hand from here ends with the room; the flag goes with the next fade-out.
    zones->CloseLastZoomZone(true);
    RunFor(1.5);
    EXPECT_EQ(OpenIds(), "");
    EXPECT_FALSE(zones->closeAll);
  }
}

// The gameplay screen's zone hooks, as the fourth tutorial level's paper and keypad zones use them.
class RecordingTutorial : public KvTutorialControl {
 public:
  std::vector<std::string> calls;
  void OpenedPaperZoomZone() override { calls.push_back("opened paper"); }
  void ClosedPaperZoomZone() override { calls.push_back("closed paper"); }
  void OpenedKeyPadZoomZone() override { calls.push_back("opened keypad"); }
  void ClosedKeyPadZoomZone() override { calls.push_back("closed keypad"); }
};

TEST_F(ZoomZoneTest, OpeningAndClosingThroughTheControllerReachTheGameplayScreensHooks) {
  SingleLevel tutorialLevel;
  tutorialLevel.levelName = "Office_T04_01";
  loader->singleLevel = &tutorialLevel;
  CreateWith<GameplayScreen>("Gameplay screen");
  auto* tutorial = CreateWith<RecordingTutorial>("Tutorial");
  MakeZone("crumbled_paper_item");
  MakeZone("zz_keypad");
  Step();
  const struct {
    const char* id;
    std::vector<std::string> calls;
  } cases[] = {
      {"crumbled_paper_item", {"opened paper", "closed paper"}},
      {"zz_keypad", {"opened keypad", "closed keypad"}},  // the id is compared without case
      {"P", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    tutorial->calls.clear();
    zones->FindZoomZoneAndOpen(c.id, {}, false);
    Settle();
    ASSERT_EQ(OpenIds(), c.id);
    zones->CloseLastZoomZone(true);
    Settle();
    EXPECT_EQ(OpenIds(), "");
    EXPECT_EQ(tutorial->calls, c.calls);
  }
}

TEST_F(ZoomZoneTest, OpeningAndClosingByTheControllerReachTheFunnelLog) {
  SingleLevel tutorialLevel;
  tutorialLevel.levelName = "Office_T04_01";
  loader->singleLevel = &tutorialLevel;
  auto* funnel = CreateWith<FTUEventsLog>("Funnel");
  for (const char* step : {"LogT4_01_01_HintImp", "LogT4_01_02_HintClick", "LogT4_01_03_HelpBtnClick",
                           "LogT4_01_04_HintBtnClick", "LogT4_01_05_PenCollected", "LogT4_01_06_PaperCollected"})
    funnel->Log(step);
  MakeZone("crumbled_paper_item");
  MakeZone("ZZ_Keypad");
  Step();
  OpenNow("crumbled_paper_item");
  funnel->Log("LogT4_01_08_OpenPaper");
  funnel->Log("LogT4_01_09_DragPencilToPaper");
  zones->CloseLastZoomZone(true);
  Settle();
  OpenNow("ZZ_Keypad");
  for (const char* step : {"LogT4_01_07_PaperAssetClick", "LogT4_01_10_PaperZoomZoneExit", "LogT4_01_11_DoorNumpadOpen"})
    EXPECT_TRUE(funnel->IsDone(step)) << step;
  EXPECT_EQ(log.Count("<color=yellow>Details_Office_T04_01 - Log_step_010_paper_close_cl</color>"), 1);
}

TEST_F(ZoomZoneTest, CloseAllWithTheDeactivateOptionMakesEveryOpenZoneUntappable) {
  OpenNow("P");
  OpenNow("Q");
  zones->CloseAllZoomZones(nullptr, false, true);
  RunFor(0.6);
  EXPECT_EQ(OpenIds(), "");
  EXPECT_FALSE(p.zone->isActive);
  EXPECT_FALSE(q.zone->isActive);
}

TEST_F(ZoomZoneTest, DisablingClosingForADurationCancelsThePendingChainStep) {
  OpenNow("P");
  OpenNow("Q");
  zones->CloseAllZoomZones(nullptr, true, true);
  while (zones->currentCoroutine) Step();  // the fade-out has ended; the next close is pending
  ASSERT_TRUE(zones->IsInvoking("NeedToCloseAgain"));
  zones->DisableCloseZoomZoneForDuration(2);
  EXPECT_FALSE(zones->IsInvoking("NeedToCloseAgain"));
  RunFor(1);
  EXPECT_EQ(OpenIds(), "P");
  zones->CloseLastZoomZone(true);
  Settle();
  EXPECT_EQ(OpenIds(), "P");  // still blocked
  RunFor(1);
  EXPECT_FALSE(zones->blockClosingZoomZone);
  zones->CloseLastZoomZone(true);
  Settle();
  EXPECT_EQ(OpenIds(), "");
}

TEST_F(ZoomZoneTest, AZoneOpeningDuringAChainStopsItsFadeOutAndTheRestOfTheChain) {
  OpenNow("P");
  OpenNow("Q");
  q.zone->minigameSpeed = 0.05f;  // Q's animation ends well before the material fade
  zones->CloseAllZoomZones(nullptr, true, true);
  RunFor(0.1);
  ASSERT_FALSE(zones->isMoving());
  ASSERT_TRUE(zones->currentCoroutine);
  zones->FindZoomZoneAndOpen("U", {}, false);
  RunFor(1);
  EXPECT_EQ(OpenIds(), "P,U");
  // The chain flag stays until the next fade-out ends, which then closes on.
  EXPECT_TRUE(zones->closeAll);
  zones->CloseLastZoomZone(true);
  RunFor(1);
  EXPECT_EQ(OpenIds(), "");
  EXPECT_FALSE(zones->closeAll);
}

TEST_F(ZoomZoneTest, QueriesAnswerForTheRoomAndForTheTopZone) {
  EXPECT_EQ(zones->GetOpenedZoomZoneId(), "default");
  EXPECT_EQ(zones->GetOpenedZoomZoneCraftingId(), "default");
  EXPECT_FLOAT_EQ(zones->GetOpenedZoomZoneCraftsIntoDelay(), 0);
  EXPECT_FALSE(zones->isCraftingZoneOpened());
  EXPECT_EQ(zones->GetZoomZone("Q"), q.zone);
  EXPECT_EQ(zones->GetZoomZone("q"), nullptr);

  q.zone->craftsInto = "Lamp";
  q.zone->craftsIntoDelay = 0.5f;
  OpenNow("P");
  OpenNow("Q");
  EXPECT_EQ(zones->GetOpenedZoomZoneId(), "Q");
  EXPECT_EQ(zones->GetOpenedZoomZoneCraftingId(), "Lamp");
  EXPECT_FLOAT_EQ(zones->GetOpenedZoomZoneCraftsIntoDelay(), 0.5f);
  EXPECT_TRUE(zones->isZoomZoneOpened(p.zone));
  EXPECT_FALSE(zones->isZoomZoneOpened(r.zone));

  // The parent of a zone is the room entry whose subtree holds it (entries named like zones).
  EXPECT_EQ(zones->GetParentName("R"), "P");
  EXPECT_EQ(zones->GetParentName("U"), "U");
  EXPECT_EQ(zones->GetParentName("Nowhere"), "default");
}

TEST_F(ZoomZoneTest, TheEntryTreeFollowsEntriesNotTheHierarchy) {
  // Room entries under the room object are found; so is one deeper in a group, down to the first
  // entry of each branch (an entry's own children are not searched).
  MakeZone("S");
  engine::SceneObject* shelf = Create("Shelf", room);
  ZoomZoneClickObject* entryS = Entry("S", shelf, {0, 2, 0});
  Entry("U", &entryS->gameObject(), {0, 0, 0});
  zones->Setup();
  ASSERT_EQ(zones->zoomZonesLinks.size(), 3u);  // the room entries; no zone object is an entry
  EXPECT_EQ(zones->zoomZonesLinks[2].zzco.get(), entryS);
  EXPECT_THAT(zones->zoomZonesLinks[2].zoomZones, IsEmpty());
  const ZoomZoneLinking& first = zones->zoomZonesLinks[0];
  EXPECT_EQ(first.zzco.get(), entryP);
  ASSERT_EQ(first.zoomZones.size(), 1u);
  EXPECT_EQ(first.zoomZones[0].zzco.get(), entryQ);
  ASSERT_EQ(first.zoomZones[0].zoomZones.size(), 1u);
  EXPECT_EQ(first.zoomZones[0].zoomZones[0].zzco.get(), entryR);
  EXPECT_THAT(first.zoomZones[0].zoomZones[0].zoomZones, IsEmpty());
  EXPECT_EQ(zones->zoomZonesLinks[1].zzco.get(), entryU);
}

TEST_F(ZoomZoneTest, AnEntryThatReopensItsOwnZoneIsNotFollowed) {
  Entry("P", r.content, {0, 0, 0});  // R leads back to P
  zones->Setup();
  EXPECT_TRUE(log.Contains("reopens zoom zone \"P\" from inside it"));
  ASSERT_EQ(zones->zoomZonesLinks.size(), 2u);
  const ZoomZoneLinking& fromR = zones->zoomZonesLinks[0].zoomZones[0].zoomZones[0];
  ASSERT_EQ(fromR.zoomZones.size(), 1u);
  EXPECT_THAT(fromR.zoomZones[0].zoomZones, IsEmpty());
}

// ---- hint navigation ----

TEST_F(ZoomZoneTest, AHintLeadsZoneByZoneToAZoneNestedTwoDeep) {
  EXPECT_TRUE(zones->GoToZoomZone("R"));
  EXPECT_THAT(zones->zoomZoneDestinationList, ElementsAre(entryP, entryQ, entryR));
  EXPECT_THAT(hand->calls, ElementsAre("point P"));

  OpenNow("P");  // the fade-in's end runs the next step 0.02 s later
  OpenNow("Q");
  EXPECT_THAT(hand->calls, ElementsAre("point P", "point Q", "point R"));
  EXPECT_EQ(hints->tasksChanged, 0);

  OpenNow("R");
  EXPECT_EQ(log.Count("Zoom zone found!"), 1);
  EXPECT_EQ(hints->tasksChanged, 1);
  EXPECT_FALSE(zones->goToZoomZoneHint);
  EXPECT_EQ(hand->calls.size(), 3u);
}

TEST_F(ZoomZoneTest, WithAnUnrelatedZoneOnTopTheHandTapsTheCloseButtonFirst) {
  OpenNow("U");
  EXPECT_TRUE(zones->GoToZoomZone("Q"));
  EXPECT_THAT(hand->calls, ElementsAre("tap Close zoom zone ui"));
  zones->CloseLastZoomZone(true);  // the fade-out's end runs the step again
  Settle();
  EXPECT_THAT(hand->calls, ElementsAre("tap Close zoom zone ui", "point P"));
}

TEST_F(ZoomZoneTest, AHintForTheRoomClosesZonesUntilNoneIsOpen) {
  OpenNow("P");
  zones->GoToZoomZone("default");
  EXPECT_THAT(hand->calls, ElementsAre("tap Close zoom zone ui"));
  zones->CloseLastZoomZone(true);
  Settle();
  EXPECT_EQ(hints->tasksChanged, 1);
  EXPECT_FALSE(zones->goToZoomZoneHint);
}

TEST_F(ZoomZoneTest, AHintForAZoneNoEntryLeadsToClearsThePathAndShowsNoPointer) {
  zones->GoToZoomZone("R");
  hand->calls.clear();
  EXPECT_FALSE(zones->GoToZoomZone("Nowhere"));
  EXPECT_THAT(zones->zoomZoneDestinationList, IsEmpty());
  EXPECT_FALSE(zones->goToZoomZoneHint);
  EXPECT_TRUE(log.Contains("no entry leads to zoom zone \"Nowhere\""));
  OpenNow("U");  // no navigation step follows the fade
  zones->CloseLastZoomZone(true);
  Settle();
  EXPECT_THAT(hand->calls, IsEmpty());
  EXPECT_EQ(hints->tasksChanged, 0);
}

// ---- crafting ----

class CraftingTest : public ZoomZoneTest {
 public:
  CraftingTest() {
    for (const char* name : {"Battery", "Torch", "Lamp"}) {
      auto* entry = CreateWith<Interfaces::Inventory::InventoryObjectCollection>(std::string(name) + " entry", &bar->gameObject());
      entry->interactableName = name;
    }
    crafting = MakeZone("Crafting");
    crafting.zone->craftingObject = true;
    crafting.zone->craftsInto = "Lamp";
    crafting.zone->craftsIntoDelay = 0.5f;
    crafting.object->AddComponent<InteractableCollection>()->interactableName = "Torch kit";
    bar->Setup();  // the bar re-reads its entries, as at a level load
    RunFrames(2);
  }
  Zone crafting;
};

TEST_F(CraftingTest, ACraftedItemIsSwappedForItsResultAfterTheDelayThenTheZoneCloses) {
  EXPECT_TRUE(zones->CheckIfCraftingAsset("Torch kit"));
  EXPECT_FALSE(zones->CheckIfCraftingAsset("P"));
  OpenNow("Crafting");
  ASSERT_TRUE(zones->isCraftingZoneOpened());
  auto* torch = bar->GetAssetInAssetbar("Torch");
  bus->assetCrafted.Invoke(torch);
  EXPECT_FALSE(input->isBlockerActive());  // input is off while the swap waits
  RunFor(0.45);
  EXPECT_THAT(bar->calls, IsEmpty());
  RunFor(0.1);
  EXPECT_THAT(bar->calls, ElementsAre("activate Lamp entry crafted", "remove Torch entry", "add Lamp entry"));
  EXPECT_EQ(bar->GetAssetInAssetbar("Lamp")->transform().GetSiblingIndex(), 2);  // where Torch stood
  EXPECT_TRUE(input->isBlockerActive());
  Settle();
  EXPECT_FALSE(zones->isSomethingOpened());
}

TEST_F(CraftingTest, ACraftingZoneWithoutABarResultOnlyClosesAfterTheDelay) {
  crafting.zone->craftsInto = "Nothing";
  OpenNow("Crafting");
  bus->assetCrafted.Invoke(bar->GetAssetInAssetbar("Torch"));
  RunFor(0.55);
  EXPECT_THAT(bar->calls, IsEmpty());
  EXPECT_TRUE(input->isBlockerActive());
  Settle();
  EXPECT_FALSE(zones->isSomethingOpened());
}

TEST_F(CraftingTest, OpeningAZoneOverACraftingZoneClosesItFirstAndOpensAfterItsFadeOut) {
  OpenNow("Crafting");
  zones->FindZoomZoneAndOpen("U", {2, 2, 0}, false);
  EXPECT_EQ(OpenIds(), "");  // the crafting zone started closing; U waits
  EXPECT_EQ(zones->openAfter.get(), u.zone);
  while (zones->currentCoroutine) Step();
  EXPECT_FALSE(u.zone->isOpened);
  RunFrames(2);  // 0.02 s after the fade-out
  EXPECT_EQ(OpenIds(), "U");
  EXPECT_EQ(log.Count("<color=blue>OPEN AFTER !$@*&$!&@$ </color>"), 1);
}

}  // namespace
}  // namespace level_testing
