/*
 * Drives the shop screens and their cards through the UI's dialog events, the back key and direct
 * card clicks. The fixture builds a menu, a gameplay screen and three shops, each with a
 * ShopDialog on its content, so showing or closing a shop runs the code under test. Results are
 * read from the active dialogs, the recorded dialog events, the hint managers, the wallet, the
 * sounds and the log. Recorded events and sounds are cleared before the step a test looks at,
 * since opening a shop leaves traces of its own.
 */
#include "economy/shop_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/coins_shop_card.h"
#include "economy/economy_test_fixture.h"
#include "economy/hints_shop_card.h"
#include "economy/skips_shop_card.h"
#include "engine/data/preferences.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/scripted_host_bridge.h"
#include "engine/ui/rich_text.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "level/input/input_manager.h"

namespace economy_testing {
namespace {

using engine::Preferences;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Holds the managers and screens that the shops act on; the pointers are set once in the
// constructor.
class ShopTest : public EconomyFixture {
 protected:
  ShopTest() {
    Hub();
    input = CreateWith<InputManager>("Input");
    hints = CreateWith<HintManager>("Hints");
    hand = CreateWith<HintHandController>("Hand");
    menu = Screen(DialogIDs::MainMenu);
    gameplay = Screen(DialogIDs::GamePlayMenu, false);
    coinShop = Shop(DialogIDs::CoinsShopDialog);
    hintShop = Shop(DialogIDs::HintsShopDialog);
    skipShop = Shop(DialogIDs::SkipsShopDialog);
    Step();
    // The balance lies between the prices used below: 50 and 150 can be paid, 300 and 500 cannot.
    wallet.coinsBalance = 200;
  }

  DialogInstance* Shop(DialogIDs id) {
    DialogInstance* d = Screen(id);
    d->controlEscapeButton = false;  // the shop's own back key closes every shop
    ContentOf(d)->AddComponent<ShopDialog>();
    return d;
  }
  // The way a shop button opens a shop: the origin, the screen it leaves, the shop.
  void OpenShop(ButtonAction::ShopOpenedFrom from, DialogIDs leaving, DialogIDs shop) {
    // The origin is given first because closing the shop later returns to the screen it stands
    // for.
    ui->ShopIsOpening(from);
    ui->closeDialog.Invoke(leaving);
    ui->showDialog.Invoke(shop);
  }
  template <class Card>
  Card* AddCard(DialogInstance* shop, PurchasableItem* item) {
    // The card goes under the shop's content, and its item is set only after the component has
    // been added. That is enough for a click; the test of what cards show builds its cards
    // inactive instead.
    auto* card = Create("Card " + item->remoteConfigId, ContentOf(shop))->AddComponent<Card>();
    card->purchasableItem = item;
    return card;
  }

  InputManager* input = nullptr;
  HintManager* hints = nullptr;
  HintHandController* hand = nullptr;
  DialogInstance *menu = nullptr, *gameplay = nullptr, *coinShop = nullptr, *hintShop = nullptr, *skipShop = nullptr;
};

TEST_F(ShopTest, ShopsOpenFromTheMenuAndTheGameAndTheBackKeyReturnsThere) {
  struct Case {
    ButtonAction::ShopOpenedFrom from;
    DialogIDs screen;
    DialogIDs shop;
  };
  const Case cases[] = {
      {ButtonAction::ShopOpenedFrom::MainMenu, DialogIDs::MainMenu, DialogIDs::CoinsShopDialog},
      {ButtonAction::ShopOpenedFrom::GamePlay, DialogIDs::GamePlayMenu, DialogIDs::HintsShopDialog},
      {ButtonAction::ShopOpenedFrom::GamePlay, DialogIDs::GamePlayMenu, DialogIDs::SkipsShopDialog},
  };
  // Each round opens one shop from its screen, checks what is held back, presses the back key and
  // checks that all of it is released. The screen is closed at the end so that the next round
  // starts with no dialog open.
  for (const Case& c : cases) {
    ui->showDialog.Invoke(c.screen);
    OpenShop(c.from, c.screen, c.shop);
    const std::string shop = engine::EnumName(c.shop);
    EXPECT_TRUE(ui->activeDialogs.size() == 1 && ui->activeDialogs[0] == c.shop) << shop;
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(Preferences::GetInt("spinWheel", -1), 0) << shop;
    EXPECT_FALSE(hints->hintEnabled) << shop;
    EXPECT_FALSE(hand->hintHandEnabled) << shop;

    input->SystemBackButton();
    EXPECT_TRUE(ui->activeDialogs.size() == 1 && ui->activeDialogs[0] == c.screen) << shop;
    EXPECT_EQ(Preferences::GetInt("spinWheel", -1), 1) << shop;
    EXPECT_TRUE(hints->hintEnabled) << shop;
    EXPECT_TRUE(hand->hintHandEnabled) << shop;
    ui->closeDialog.Invoke(c.screen);
  }
  // A closed shop no longer hears the back key.
  TakeDialogEvents();
  // The events of the rounds above have just been dropped, so anything found after this key press
  // would come from a listener left behind.
  input->SystemBackButton();
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());
}

// Each open shop adds a block reason of the same kind, so the reasons must be counted and not
// merged: two shops give 2, closing one leaves 1 and the hint stays off, and closing the other
// gives 0 and turns it on again.
TEST_F(ShopTest, TwoOpenShopsHoldTheHintHandBackUntilBothClose) {
  ui->showDialog.Invoke(DialogIDs::CoinsShopDialog);
  ui->showDialog.Invoke(DialogIDs::HintsShopDialog);
  EXPECT_EQ(hints->blockReasons.size(), 2u);
  ui->closeDialog.Invoke(DialogIDs::HintsShopDialog);
  EXPECT_FALSE(hints->hintEnabled);
  EXPECT_FALSE(hand->hintHandEnabled);
  ui->closeDialog.Invoke(DialogIDs::CoinsShopDialog);
  EXPECT_TRUE(hints->hintEnabled);
  EXPECT_TRUE(hand->hintHandEnabled);
  EXPECT_THAT(hints->blockReasons, IsEmpty());
}

TEST_F(ShopTest, AHintOrSkipPurchaseTheWalletCannotPayLeadsToTheCoinShop) {
  Sounds();
  struct Case {
    DialogIDs shop;
    int price;
    bool bought;
    SoundItem sound;
  };
  const Case cases[] = {
      {DialogIDs::HintsShopDialog, 300, false, SoundItem::ButtonRegular},
      {DialogIDs::HintsShopDialog, 150, true, SoundItem::Shop_Hint_Buy},
      {DialogIDs::SkipsShopDialog, 300, false, SoundItem::ButtonRegular},
      {DialogIDs::SkipsShopDialog, 50, true, SoundItem::Shop_Skip_Buy},
  };
  for (const Case& c : cases) {
    // Set again for each case, because a paid case lowers it: 200 - 150 leaves 50, which would not
    // carry over to the next check.
    wallet.coinsBalance = 200;
    const bool hint = c.shop == DialogIDs::HintsShopDialog;
    DialogInstance* shop = hint ? hintShop : skipShop;
    PurchasableItem* item = Item(hint ? "hint_pack_2" : "skip_pack_2", hint ? ItemType::Hints : ItemType::Skips,
                                 PurchaseType::ForCoins, 3, c.price);
    OpenShop(ButtonAction::ShopOpenedFrom::GamePlay, DialogIDs::GamePlayMenu, c.shop);
    // Drops what opening the shop has recorded, so that played[0] and the events below belong to
    // the click.
    sounds->played.clear();
    TakeDialogEvents();
    if (hint)
      AddCard<HintsShopCard>(shop, item)->CardClicked();
    else
      AddCard<SkipsShopCard>(shop, item)->CardClicked();
    // The card's sound comes first; the dialogs' own open and close sounds may follow.
    ASSERT_FALSE(sounds->played.empty());
    EXPECT_EQ(sounds->played[0], c.sound) << c.price;
    if (c.bought) {
      EXPECT_THAT(TakeDialogEvents(), IsEmpty());
      EXPECT_EQ(wallet.coinsBalance, 200 - c.price);
    } else {
      // The order matters: the current shop is closed before the coin shop is shown. The price of
      // 300 is above the balance of 200, so nothing is taken from the wallet.
      EXPECT_THAT(TakeDialogEvents(), ElementsAre("close " + engine::EnumName(c.shop), "show CoinsShopDialog"));
      EXPECT_TRUE(coinShop->dialogShown);
      EXPECT_FALSE(shop->dialogShown);
      EXPECT_EQ(wallet.coinsBalance, 200);
    }
    // Closes whichever shop is open by now: the coin shop after a refused purchase, the card's own
    // shop after a paid one.
    ui->CloseShop();
  }
  // Both hint cases log this line, the one that cannot pay as well as the one that can.
  EXPECT_EQ(log.Count("<color=cyan>KUPI U HINTS SHOP-u : hint_pack_2</color>"), 2);
}

TEST_F(ShopTest, ACoinCardThatCannotBePaidChangesNothing) {
  ui->showDialog.Invoke(DialogIDs::CoinsShopDialog);
  TakeDialogEvents();
  // The item costs 500 against a balance of 200. Unlike the hint and skip cards, a coin card leads
  // nowhere else: the player is already in the coin shop, which stays open.
  AddCard<CoinsShopCard>(coinShop, Item("special_offer_3900_coins", ItemType::Coins, PurchaseType::ForCoins, 3900, 500))
      ->CardClicked();
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());
  EXPECT_TRUE(coinShop->dialogShown);
  EXPECT_EQ(wallet.coinsBalance, 200);
}

TEST_F(ShopTest, CardsShowTheirItem) {
  ScriptableText title;
  title.textData = "Big pack";
  auto text = [&](engine::SceneObject* parent, const char* name) {
    return Create(name, parent)->AddComponent<engine::RichText>();
  };

  // Coin cards: the label price, the plain amount and at most one ribbon, in the order of the flags.
  struct Ribbons {
    bool mostPopular, bestValue, specialOffer;
    int shown;
  };
  // The last number is the index of the ribbon expected to show. The first flag that is set wins,
  // so three set flags show ribbon 0 and the last two show ribbon 1. With -1 no index matches, and
  // all three ribbons must be off.
  for (const Ribbons r : {Ribbons{false, false, false, -1}, Ribbons{true, true, true, 0}, Ribbons{false, true, true, 1},
                          Ribbons{false, false, true, 2}}) {
    PurchasableItem* item = Item("money_pack_3", ItemType::Coins, PurchaseType::ForCoins, 1500);
    item->priceText = "4,99";
    item->mostPopular = r.mostPopular;
    item->bestValue = r.bestValue;
    item->specialOffer = r.specialOffer;
    // Created inactive so that the item, the texts and the ribbons are in place before
    // SetActive(true) enables the card.
    engine::SceneObject* object = scene().CreateInactiveObject("Coin card");
    auto* card = object->AddComponent<CoinsShopCard>();
    card->purchasableItem = item;
    card->cardTitle = &title;
    card->cardNameText = text(object, "Name");
    card->rewardText = text(object, "Reward");
    card->priceText = text(object, "Price");
    for (int i = 0; i < 3; ++i) card->ribbons.emplace_back(Create("Ribbon", object));
    object->SetActive(true);
    EXPECT_EQ(card->cardNameText->GetText(), "Big pack");
    EXPECT_EQ(card->rewardText->GetText(), "1500");
    EXPECT_EQ(card->priceText->GetText(), "4,99");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(card->ribbons[i]->activeSelf(), i == r.shown) << r.shown << " ribbon " << i;
  }

  // Hint and skip cards: the price in coins, or the video parts; the amount as "x" + amount.
  for (PurchaseType purchase : {PurchaseType::ForCoins, PurchaseType::ForVideo}) {
    PurchasableItem* item = Item("hint_pack_1", ItemType::Hints, purchase, 3, 250);
    engine::SceneObject* object = scene().CreateInactiveObject("Hint card");
    auto* card = object->AddComponent<HintsShopCard>();
    card->purchasableItem = item;
    card->rewardText = text(object, "Reward");
    card->priceText = text(object, "Price");
    card->videoParts = Create("Video", object);
    card->coinsParts = Create("Coins", object);
    // Switched off beforehand, so the video case proves that the card turns these parts on itself.
    card->videoParts->SetActive(false);
    object->SetActive(true);
    const bool video = purchase == PurchaseType::ForVideo;
    EXPECT_EQ(card->rewardText->GetText(), "x3");
    // The item has a price of 250 in both rounds, but a video card must leave the price text
    // empty.
    EXPECT_EQ(card->priceText->GetText(), video ? "" : "250");
    EXPECT_EQ(card->videoParts->activeSelf(), video);
    EXPECT_EQ(card->coinsParts->activeSelf(), !video);
  }
}

TEST_F(ShopTest, AnInactiveVideoCardOnlyShowsAToast) {
  auto bridge = std::make_unique<engine::ScriptedHostBridge>();
  // Taken before the move: the host owns the bridge from the next line on, and the test only looks
  // at it.
  engine::ScriptedHostBridge* host = bridge.get();
  engine::Host::SetBridge(std::move(bridge));
  ScriptableText noAd;
  noAd.textData = "No video right now";
  auto* coins = CreateWith<CoinsShopCard>("Coin video card");
  coins->NoAvailableAdText = &noAd;
  coins->InactiveCardClicked();
  auto* hintCard = CreateWith<HintsShopCard>("Hint video card");
  hintCard->InactiveCardClicked();  // no text: no toast
  // One toast for two clicks: the coin card has a text and the hint card has none. The assert also
  // guards the call to back() below, which needs at least one recorded call.
  ASSERT_EQ(host->CountCalls("ToastMessage"), 1);
  EXPECT_THAT(host->calls().back().arguments, ElementsAre("No video right now"));
  EXPECT_EQ(log.Count("SHOP COINS INACTIVE CARD CLICKED"), 1);
  EXPECT_EQ(log.Count("SHOP HINTS INACTIVE CARD CLICKED"), 1);
  EXPECT_EQ(wallet.coinsBalance, 200);
}

}  // namespace
}  // namespace economy_testing
