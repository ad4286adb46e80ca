// The three order components of the shops: the cards of the listed ids first, in list order,
// with their dividers set; the rest keep their places.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/coins_shop_card.h"
#include "economy/coins_shop_items_sort.h"
#include "economy/economy_test_fixture.h"
#include "economy/hints_shop_card.h"
#include "economy/hints_shop_items_sort.h"
#include "economy/skips_shop_card.h"
#include "economy/skips_shop_items_sort.h"

namespace economy_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// List() makes an inactive parent carrying the order component, AddCard() hangs cards under it,
// Show() enables it and lets a frame pass, and Order() and Dividers() read the result. The calls
// must come in that order, because a card goes under whatever parent list points to at that
// moment.
class SortTest : public EconomyFixture {
 protected:
  // The cards' parent, inactive until Show(): the order component sorts when it is enabled.
  template <class Sort>
  engine::SceneObject* List() {
    list = scene().CreateInactiveObject("Cards");
    list->AddComponent<Sort>();
    return list;
  }
  template <class Card>
  Card* AddCard(const std::string& id, bool active = true) {
    // The id is part of the object's name, so Order() can report a card without looking up its
    // item.
    engine::SceneObject* object = Create("Card " + id, list);
    auto* card = object->AddComponent<Card>();
    card->purchasableItem = Item(id, ItemType::Coins, PurchaseType::ForCoins, 1);
    // Both dividers start active. A card the sort never touched therefore reads "LR", and a dash
    // means the sort switched that side off.
    card->divider_l = Create("Left", object);
    card->divider_r = Create("Right", object);
    object->SetActive(active);
    return card;
  }
  void Show() {
    list->SetActive(true);
    Step();  // the order component waits one frame
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    // Child order is the display order, so inactive cards are listed too.
    for (int i = 0; i < list->transform().childCount(); ++i)
      names.push_back(list->transform().GetChild(i)->gameObject().name());
    return names;
  }
  template <class Card>
  static std::string Dividers(const Card* card) {
    // activeSelf is the divider's own flag, so the answer is the same when the card above it is
    // inactive.
    return std::string(card->divider_l->activeSelf() ? "L" : "-") + (card->divider_r->activeSelf() ? "R" : "-");
  }

  // Points to the latest List() result; an earlier list stays in the scene but is no longer read.
  engine::SceneObject* list = nullptr;
};

TEST_F(SortTest, TheCoinShopPutsItsListedCardsFirstAFrameAfterShowing) {
  List<CoinsShopItemsSort>();
  auto* cheap = AddCard<CoinsShopCard>("money_pack_0");
  auto* video = AddCard<CoinsShopCard>("money_pack_video");
  auto* other = AddCard<CoinsShopCard>("gift_pack");
  // Show() is not used here, so that the order can be read between enabling and the next frame,
  // while it must still be the one the cards were added in.
  list->SetActive(true);
  EXPECT_THAT(Order(), ElementsAre("Card money_pack_0", "Card money_pack_video", "Card gift_pack"));
  Step();
  EXPECT_THAT(Order(), ElementsAre("Card money_pack_video", "Card money_pack_0", "Card gift_pack"));
  EXPECT_EQ(Dividers(cheap), "--");  // the last listed id: its right divider goes off
  // The first listed card loses its left divider and keeps the right one, as another placed card
  // follows it.
  EXPECT_EQ(Dividers(video), "-R");
  EXPECT_EQ(Dividers(other), "LR");  // unlisted: as authored
}

TEST_F(SortTest, IdsMatchWhateverTheirLetterCase) {
  List<CoinsShopItemsSort>();
  AddCard<CoinsShopCard>("money_pack_1");
  AddCard<CoinsShopCard>("Money_PACK_5");
  AddCard<CoinsShopCard>("MONEY_PACK_VIDEO");
  Show();
  // Only the comparison ignores case: the names keep their own spelling, and the places are still
  // video, 5, 1 from the list.
  EXPECT_THAT(Order(), ElementsAre("Card MONEY_PACK_VIDEO", "Card Money_PACK_5", "Card money_pack_1"));
}

TEST_F(SortTest, OnlyTheHintShopLeavesInactiveCardsAlone) {
  // Hint shop: the inactive "hint_pack_video" is neither moved nor touched.
  List<HintsShopItemsSort>();
  auto* h0 = AddCard<HintsShopCard>("hint_pack_0");
  auto* hVideo = AddCard<HintsShopCard>("hint_pack_video", false);
  auto* h3 = AddCard<HintsShopCard>("hint_pack_3");
  Show();
  // The cards start as 0, video, 3. The two active ones take the first places as 3, 0, and the
  // inactive one ends last only because they were put in front of it.
  EXPECT_THAT(Order(), ElementsAre("Card hint_pack_3", "Card hint_pack_0", "Card hint_pack_video"));
  EXPECT_EQ(Dividers(h0), "--");
  EXPECT_EQ(Dividers(h3), "-R");
  EXPECT_EQ(Dividers(hVideo), "LR");

  // Skip and coin shops sort inactive cards like the others.
  List<SkipsShopItemsSort>();
  AddCard<SkipsShopCard>("skip_pack_0");
  auto* sVideo = AddCard<SkipsShopCard>("skip_pack_video", false);
  Show();
  EXPECT_THAT(Order(), ElementsAre("Card skip_pack_video", "Card skip_pack_0"));
  // The inactive card was placed like any other, so its left divider is off as well.
  EXPECT_EQ(Dividers(sVideo), "-R");

  List<CoinsShopItemsSort>();
  AddCard<CoinsShopCard>("money_pack_2");
  AddCard<CoinsShopCard>("money_pack_4", false);
  Show();
  // The inactive card moves from the second place to the first.
  EXPECT_THAT(Order(), ElementsAre("Card money_pack_4", "Card money_pack_2"));
}

TEST_F(SortTest, WithoutACardForTheLastIdEveryPlacedCardKeepsItsRightDivider) {
  // The order belongs to the class, not to one component, so it can be set before the list exists.
  // Its last id has no card here.
  CoinsShopItemsSort::SetOrderJson(R"({"Order":["money_pack_3","money_pack_1","money_pack_missing"]})");
  List<CoinsShopItemsSort>();
  auto* one = AddCard<CoinsShopCard>("money_pack_1");
  auto* three = AddCard<CoinsShopCard>("money_pack_3");
  Show();
  EXPECT_THAT(Order(), ElementsAre("Card money_pack_3", "Card money_pack_1"));
  // This is the last card placed, yet its right divider stays on: only the card of the list's last
  // id loses it, and that id is "money_pack_missing".
  EXPECT_EQ(Dividers(one), "-R");
  EXPECT_EQ(Dividers(three), "-R");
}

TEST_F(SortTest, TheOrderJsonIsReadAndWrittenWhole) {
  EXPECT_EQ(
      SkipsShopItemsSort::GetCurrentOrderJson(),
      R"({"Order":["starter_pack","special_offer","skip_pack_video","skip_pack_3","skip_pack_2","skip_pack_1","skip_pack_0"]})");
  HintsShopItemsSort::SetOrderJson(R"({"Order":["hint_pack_1","hint_pack_0"]})");
  EXPECT_THAT(HintsShopItemsSort::trueItemsOrder, ElementsAre("hint_pack_1", "hint_pack_0"));
  EXPECT_EQ(HintsShopItemsSort::GetCurrentOrderJson(), R"({"Order":["hint_pack_1","hint_pack_0"]})");
  // 28 characters cover the opening {"Order":[ (10) and the quoted first id (18).
  EXPECT_EQ(CoinsShopItemsSort::GetCurrentOrderJson().substr(0, 28), R"({"Order":["money_pack_video")");
  // Each call of GetCurrentOrderJson() logs this line. The call above gives one, and the call that
  // builds this argument gives the second before Count() runs.
  EXPECT_EQ(log.Count("COINS SHOP ITEMS SORT CURRENT JSON : " + CoinsShopItemsSort::GetCurrentOrderJson()), 2);

  // A text that is no order leaves the list empty, and a sort then moves nothing.
  for (const char* bad : {"not json", R"({"order":["hint_pack_1"]})", R"({"Order":"hint_pack_1"})"}) {
    // A valid order goes in first, so an empty list afterwards proves that the bad text cleared
    // it. The bad texts are no JSON at all, a key in the wrong case, and a string where an array
    // belongs.
    HintsShopItemsSort::SetOrderJson(R"({"Order":["x"]})");
    HintsShopItemsSort::SetOrderJson(bad);
    EXPECT_THAT(HintsShopItemsSort::trueItemsOrder, IsEmpty()) << bad;
  }
  List<HintsShopItemsSort>();
  AddCard<HintsShopCard>("hint_pack_0");
  auto* one = AddCard<HintsShopCard>("hint_pack_1");
  Show();
  EXPECT_THAT(Order(), ElementsAre("Card hint_pack_0", "Card hint_pack_1"));
  EXPECT_EQ(Dividers(one), "LR");
}

TEST_F(SortTest, ACoinShopHiddenBeforeItsFrameDoesNotSort) {
  List<CoinsShopItemsSort>();
  AddCard<CoinsShopCard>("money_pack_0");
  AddCard<CoinsShopCard>("money_pack_5");
  list->SetActive(true);
  // Hidden again before the frame the sort waits for. A sort would have put money_pack_5 first.
  list->SetActive(false);
  Step();
  // The second frame rules out a sort that merely comes late.
  Step();
  EXPECT_THAT(Order(), ElementsAre("Card money_pack_0", "Card money_pack_5"));
}

}  // namespace
}  // namespace economy_testing
