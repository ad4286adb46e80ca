#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "level/inventory/asset_bar_test_fixture.h"
#include "level/interactables/collectable_object.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using Interfaces::Interactable::CollectableObject;

class CollectTest : public BarFixture {
 public:
  CollectTest() {
    for (const char* name : {"Apple", "Book", "Coin"}) items.push_back(BarItem(name));
    partsBox = BarItem("Box", 2);
    for (const char* name : {"Lid", "Base"}) parts.push_back(BarItem(name, 1, &partsBox->gameObject()));
    assetBar->Setup();
    Step();
  }

  // A room collectable of bar item `name` at (x, y): its picture (the first child) and its
  // flight picture (the second, hidden), both sprites.
  CollectableObject* Collectable(const std::string& name, float x, float y) {
    engine::SceneObject* o = RoomObject(name, x, y);
    auto* picture = Create(name + " picture", o)->AddComponent<engine::SpriteRenderer>();
    picture->sortingOrder = 3;
    engine::SceneObject* flying = Create(name + " flying", o);
    flying->AddComponent<engine::SpriteRenderer>();
    flying->SetActive(false);
    auto* c = o->AddComponent<CollectableObject>();
    o->GetComponent<InteractableCollection>()->GetInteractables();
    return c;
  }

  // The room point under an entry of the bar, at depth 0.
  engine::Vector3 RoomPointOf(const InventoryObjectCollection* item) {
    const engine::Vector2 px = At(item);
    return camera->ScreenToWorldPoint({px.x, px.y, -engine::Camera::kDefaultZ});
  }

  std::vector<InventoryObjectCollection*> items;
  InventoryObjectCollection* partsBox = nullptr;
  std::vector<InventoryObjectCollection*> parts;
};

TEST_F(CollectTest, AnAcceptedCollectGrowsFliesAndLandsInTheBarAtItsSlot) {
  Group("g", {Task({Cond(ConditionEvent::Collected, {"Coin"}, "coin taken")})});
  controller->ResetLevelStats();
  for (int i = 0; i < 2; ++i) assetBar->AddAsset(&items[size_t(i)]->gameObject());
  CollectableObject* coin = Collectable("Coin", -4, -2);
  engine::SceneObject& o = coin->gameObject();
  Step();
  const engine::Vector3 scale = o.transform().localScale();

  Tap(-4, -2);
  EXPECT_THAT(TakeHeard(), ElementsAre("coin taken", "g"));
  EXPECT_THAT(sounds->played, ElementsAre(SoundItem::CollectSound));
  EXPECT_FALSE(coin->isActive);
  EXPECT_EQ(o.transform().parent(), &holder->transform());
  EXPECT_FALSE(o.GetComponent<engine::BoxCollider2D>()->enabled());
  const auto* picture = o.transform().GetChild(0)->gameObject().GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(picture->sortingOrder, 113);
  EXPECT_EQ(picture->sortingLayerName, "UI");
  EXPECT_FALSE(picture->gameObject().activeSelf());
  EXPECT_TRUE(o.transform().GetChild(1)->gameObject().activeSelf());
  // The entry waits at the end of the list for the item.
  EXPECT_TRUE(items[2]->gameObject().activeSelf());
  EXPECT_EQ(items[2]->transform().GetSiblingIndex(), 3);

  // Growing, still in its place.
  RunFor(0.2);
  EXPECT_GT(o.transform().localScale().x, scale.x * 1.5f);
  EXPECT_FLOAT_EQ(o.transform().position().x, -4);
  // Flying: on its way to the entry.
  RunFor(0.25);
  EXPECT_GT(o.transform().position().x, -4);
  EXPECT_TRUE(o.activeSelf());

  // About 0.26 s of growth and 1 / (2.3 - d / 40) s of flight over d of about 11 units.
  RunFor(0.4);
  EXPECT_FALSE(o.activeSelf());
  EXPECT_EQ(Shown(), "Item Apple | Item Book | Item Coin");
  EXPECT_TRUE(items[2]->isComplete());
  EXPECT_TRUE(items[2]->hasAppeared());
  // It landed on the entry's slot (the divider added at the landing moves the entry by 10 px).
  const engine::Vector3 slot = RoomPointOf(items[2]);
  EXPECT_FLOAT_EQ(o.transform().position().x, slot.x);
  EXPECT_NEAR(o.transform().position().y, slot.y, 10.0f / 64);
  EXPECT_FLOAT_EQ(o.transform().position().z, 0);
  EXPECT_FLOAT_EQ(o.transform().localScale().x, scale.x * 2);

  // Taps on the collected object do nothing more.
  coin->MouseDown({});
  coin->MouseUp({}, true);
  EXPECT_THAT(TakeHeard(), ElementsAre());
}

TEST_F(CollectTest, ARefusedCollectStaysInTheRoom) {
  Group("g", {Task({Cond(ConditionEvent::Collected, {"Coin"}, "coin taken")})});
  controller->ResetLevelStats();
  CollectableObject* apple = Collectable("Apple", -4, -2);
  Step();
  Tap(-4, -2);  // the level asks for no apple
  RunFor(1);
  EXPECT_TRUE(apple->isActive);
  EXPECT_TRUE(apple->gameObject().activeSelf());
  EXPECT_FALSE(items[0]->gameObject().activeSelf());
  EXPECT_TRUE(sounds->played.empty());
}

TEST_F(CollectTest, AFlightFromFarAwayStillLands) {
  CollectableObject* book = Collectable("Book", -400, 0);
  Step();
  assetBar->MoveToAssetbar(book);
  RunFor(4);
  EXPECT_TRUE(book->gameObject().activeSelf());  // the slowest flight takes 4 s
  RunFor(0.6);
  EXPECT_FALSE(book->gameObject().activeSelf());
  EXPECT_TRUE(items[1]->gameObject().activeSelf());
  EXPECT_TRUE(items[1]->isComplete());
}

TEST_F(CollectTest, APartFliesToItsCompositeWhichShowsWithTheFirstPartAndScrollsForTheNext) {
  CollectableObject* lid = Collectable("Lid", -4, -2);
  CollectableObject* base = Collectable("Base", 4, -2);
  Step();
  assetBar->MoveToAssetbar(lid);
  EXPECT_TRUE(log.Contains("Test 1"));
  EXPECT_TRUE(partsBox->gameObject().activeSelf());
  RunFor(1);
  EXPECT_FALSE(lid->gameObject().activeSelf());
  EXPECT_EQ(partsBox->completeIndex, 1);
  EXPECT_EQ(Shown(), "Item Box");
  // The flight aimed at the composite, not at the part.
  EXPECT_FLOAT_EQ(lid->transform().position().x, RoomPointOf(partsBox).x);

  assetBar->MoveToAssetbar(base);
  EXPECT_TRUE(log.Contains("Test 2"));
  RunFor(1);
  EXPECT_TRUE(partsBox->isComplete());
  EXPECT_EQ(Shown(), "Item Box");
}

TEST_F(CollectTest, PuttingIntoTheBarAtOnceAndAnAutomaticCollect) {
  CollectableObject* apple = Collectable("Apple", -4, -2);
  CollectableObject* coin = Collectable("Coin", 4, -2);
  coin->gameObject().SetActive(false);
  Step();
  apple->ShowInAssetbar();
  EXPECT_TRUE(items[0]->gameObject().activeSelf());
  EXPECT_TRUE(items[0]->isComplete());
  EXPECT_FALSE(apple->isActive);
  EXPECT_EQ(apple->transform().parent(), &holder->transform());
  EXPECT_FALSE(apple->transform().GetChild(0)->gameObject().activeSelf());
  EXPECT_TRUE(sounds->played.empty());

  coin->AutoCollect();
  EXPECT_TRUE(coin->gameObject().activeSelf());
  RunFor(1);
  EXPECT_FALSE(coin->gameObject().activeSelf());
  EXPECT_EQ(Shown(), "Item Apple | Item Coin");
}

TEST_F(CollectTest, TheTargetIsRaisedByStepsUpToItsLimit) {
  CollectableObject* coin = Collectable("Coin", 0, 0);
  coin->targetPosition = {1, -1, 0};
  coin->fixTargetPosition(1);
  EXPECT_FLOAT_EQ(coin->targetPosition.y, 0.9f);
  coin->fixTargetPosition(2);
  EXPECT_FLOAT_EQ(coin->targetPosition.y, 2.8f);
}

}  // namespace
}  // namespace level_testing
