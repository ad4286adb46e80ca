/*
 * Taps and presses a room background and checks what comes out: effect objects in the scene and
 * drag events on the bus. Puffs are counted over the scene and earlier ones are still there, so a
 * count that remains at 1 means the later tap added none.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "level/interactables/background.h"
#include "level/zones/zoom_zone_test_fixture.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;

// The room background behind everything (z 1), the level controller with its tap effect, and
// one zoom zone.
class BackgroundTest : public ZoneFixture {
 public:
  BackgroundTest() {
    engine::SceneObject* room = Create("Room background");
    room->transform().SetPosition({0, 0, 1});
    room->AddComponent<engine::BoxCollider2D>()->SetSize({44, 30});
    room->AddComponent<InteractableCollection>()->interactableName = "Background";
    background = room->AddComponent<Background>();
    // The collection takes its list at this call, so Background has to be added before it.
    room->GetComponent<InteractableCollection>()->GetInteractables();
    AddController();
    controller->puffEffect = Create("Puff");
    MakeZone("P");
    RunFrames(2);
  }

  std::vector<engine::SceneObject*> Puffs() {
    std::vector<engine::SceneObject*> out;
    scene().ForEachObject(false, [&](engine::SceneObject& o) {
      // The template is named "Puff", so only the copies made by taps match.
      if (o.name() == "Puff(Clone)") out.push_back(&o);
    });
    return out;
  }

  Background* background = nullptr;
};

TEST_F(BackgroundTest, AClickOnTheBareBackgroundShowsTheTapEffectAtTheFingerUnlessAZoneIsOpen) {
  Tap(2, -1);
  const auto puffs = Puffs();
  ASSERT_EQ(puffs.size(), 1u);
  ExpectNear(puffs[0]->transform().position(), {2, -1, 2});

  zones->FindZoomZoneAndOpen("P", {}, false);
  Settle();
  Tap(2, -1);  // the blocker, a background of its own, takes it
  EXPECT_EQ(Puffs().size(), 1u);

  zones->CloseLastZoomZone(true);
  Settle();
  // With the zone closed again, showEffect alone holds the effect back.
  background->showEffect = false;
  Tap(2, -1);
  EXPECT_EQ(Puffs().size(), 1u);
}

TEST_F(BackgroundTest, APressWhileAnItemIsSelectedStartsDraggingThatItem) {
  std::vector<InventoryObjectCollection*> started;
  bus->inventoryDragStarted.AddListener([&](InventoryObjectCollection* i) { started.push_back(i); });
  // No item is selected yet, so this press must leave the list empty.
  Press(Px(3, 0));
  Release();
  EXPECT_THAT(started, IsEmpty());

  InventoryObjectCollection* key = Item("Key");
  bar->selected = &key->gameObject();
  Press(Px(3, 0));
  // The event comes from the press itself, so no release is needed.
  EXPECT_THAT(started, ElementsAre(key));
}

}  // namespace
}  // namespace level_testing
