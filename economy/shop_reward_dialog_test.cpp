/*
 * Drives the purchase, reward and failed-purchase dialogs by show and close events, then checks
 * the pictures, amounts, payload slots, wallet and the events that follow. The fixture builds the
 * screens and the offer controller for each test. A test puts a payload into Constants or buys
 * through the manager, looks at the open dialog, and closes it. TakeDialogEvents() empties the
 * record of events, so calling it just before a step limits the next list to what that step
 * caused.
 */
#include "economy/shop_reward_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "economy/dailyor_spin_reward_dialog.h"
#include "economy/economy_test_fixture.h"
#include "economy/offer_controller.h"
#include "economy/purchase_failed_dialog.h"
#include "economy/reward_dialog.h"
#include "engine/data/preferences.h"
#include "engine/ui/rich_text.h"
#include "level/input/input_manager.h"

namespace economy_testing {
namespace {

using engine::Preferences;
using Origin = SpecialOfferController::SpecialOfferOrigin;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RewardDialogsTest : public EconomyFixture {
 protected:
  RewardDialogsTest() {
    Hub();
    input = CreateWith<InputManager>("Input");
    offers = CreateWith<SpecialOfferController>("Offers");
    Screen(DialogIDs::MainMenu);
    Screen(DialogIDs::SpecialOfferDialog);

    purchase = Screen(DialogIDs::SuccessfulPurchaseDialog);
    engine::SceneObject* content = ContentOf(purchase);
    shopReward = content->AddComponent<ShopRewardDialog>();
    // One picture each for coins, hints, skips and the special offer, in that order; Shown() gives
    // one digit for each.
    shopReward->rewardHolder = Pictures(content, 4);
    shopReward->rewardAmountText = Text(content, "Amount");
    shopReward->rewardHolder_special_coins = Create("Special coins", content);
    // The amount hangs under its part, so hiding the part hides the number with it.
    shopReward->rewardAmountSpecialCoinsText = Text(shopReward->rewardHolder_special_coins.get(), "Amount");
    shopReward->rewardHolder_special_hints = Create("Special hints", content);
    shopReward->rewardAmountSpecialHintsText = Text(shopReward->rewardHolder_special_hints.get(), "Amount");
    shopReward->rewardHolder_special_skips = Create("Special skips", content);
    shopReward->rewardAmountSpecialSkipsText = Text(shopReward->rewardHolder_special_skips.get(), "Amount");

    reward = Screen(DialogIDs::RewardDialog);
    rewardDialog = ContentOf(reward)->AddComponent<RewardDialog>();
    // This dialog gets three pictures, as it is tested without a special-offer one.
    rewardDialog->rewardHolder = Pictures(ContentOf(reward), 3);
    rewardDialog->rewardAmountText = Text(ContentOf(reward), "Amount");

    failed = Screen(DialogIDs::UnsuccessfulPurchaseDialog);
    ContentOf(failed)->AddComponent<PurchaseFailedDialog>();
    Step();
    // The base for the coin sums below.
    wallet.coinsBalance = 400;
  }

  engine::SceneObject* Pictures(engine::SceneObject* parent, int count) {
    engine::SceneObject* holder = Create("Pictures", parent);
    // The order of creation becomes the child index by which the dialogs choose a picture.
    for (int i = 0; i < count; ++i) Create("Picture " + std::to_string(i), holder);
    return holder;
  }
  engine::RichText* Text(engine::SceneObject* parent, const char* name) {
    return Create(name, parent)->AddComponent<engine::RichText>();
  }
  // Which pictures of a holder show, as "0110".
  static std::string Shown(const engine::Ref<engine::SceneObject>& holder) {
    std::string s;
    for (int i = 0; i < holder->transform().childCount(); ++i)
      s += holder->transform().GetChild(i)->gameObject().activeSelf() ? "1" : "0";
    return s;
  }
  static bool On(const engine::Ref<engine::SceneObject>& o) { return o->activeSelf(); }

  InputManager* input = nullptr;
  SpecialOfferController* offers = nullptr;
  DialogInstance *purchase = nullptr, *reward = nullptr, *failed = nullptr;
  ShopRewardDialog* shopReward = nullptr;
  RewardDialog* rewardDialog = nullptr;
};

TEST_F(RewardDialogsTest, ABundleShowsItsFirstEntryOnly) {
  RewardableItem bundle;
  // The second entry is there to be ignored: neither its picture nor its 3 may appear.
  bundle.rewards = {Reward(RewardKind::Coins, 100), Reward(RewardKind::Hints, 3)};
  // The slot refers to this local object, so the new rewards assigned further down are what the
  // next dialog shows.
  Constants::rewardableItemStatic = &bundle;
  ui->showDialog.Invoke(DialogIDs::SuccessfulPurchaseDialog);
  EXPECT_EQ(Shown(shopReward->rewardHolder), "1000");
  EXPECT_EQ(shopReward->rewardAmountText->GetText(), "100");
  EXPECT_TRUE(shopReward->rewardAmountText->gameObject().activeSelf());
  EXPECT_TRUE(ShopRewardDialog::isEnabled);
  EXPECT_EQ(log.Count("SHOP REWARD DIALOG SET UP REWARD ITEM : Coins AMOUNT : 100"), 1);

  // The purchase dialog is still open; the reward dialog opens over it with the same bundle, now 2
  // skips.
  bundle.rewards = {Reward(RewardKind::Skips, 2)};
  ui->showDialog.Invoke(DialogIDs::RewardDialog);
  EXPECT_EQ(Shown(rewardDialog->rewardHolder), "001");
  EXPECT_EQ(rewardDialog->rewardAmountText->GetText(), "2");
  EXPECT_TRUE(RewardDialog::isEnabled);
  ui->closeDialog.Invoke(DialogIDs::RewardDialog);
  ui->closeDialog.Invoke(DialogIDs::SuccessfulPurchaseDialog);
  EXPECT_FALSE(RewardDialog::isEnabled);
  EXPECT_FALSE(ShopRewardDialog::isEnabled);
  // The dialogs grant nothing: whoever set the bundle granted it.
  EXPECT_EQ(wallet.coinsBalance, 400);
  // The wallet starts with 1 skip, so the 2 on display were not added.
  EXPECT_EQ(wallet.skipsBalance, 1);
  // Closing leaves the bundle slot filled, unlike the purchasable slot.
  EXPECT_EQ(Constants::rewardableItemStatic.get(), &bundle);
}

TEST_F(RewardDialogsTest, ABoughtSpecialOfferIsShownByItsPartsAndGrantedOnce) {
  SpecialOfferItem* offer =
      Offer("special_offer_3900_coins", {Reward(RewardKind::Coins, 500), Reward(RewardKind::Skips, 2)}, 100);
  // Made the standard pack so that ending the offer can be seen on the item and in the
  // preferences.
  offers->standard_pack = offer;
  offer->active = true;
  // With this origin, closing should open no other screen and leave the origin alone.
  offers->specialOfferOrigin = Origin::Shop;
  ui->showDialog.Invoke(DialogIDs::SpecialOfferDialog);
  // Drops the event that opened the offer dialog.
  TakeDialogEvents();

  ASSERT_TRUE(manager->PurchaseItem(offer));
  // 400 coins less the price of 100 plus the reward of 500 makes 800, and 1 skip plus 2 makes 3.
  // Both are in the wallet before anything is collected.
  EXPECT_EQ(wallet.coinsBalance, 800);
  EXPECT_EQ(wallet.skipsBalance, 3);
  EXPECT_TRUE(purchase->dialogShown);
  EXPECT_EQ(Shown(shopReward->rewardHolder), "0001");
  // The single amount stays hidden, because each part of the offer carries its own.
  EXPECT_FALSE(shopReward->rewardAmountText->gameObject().activeSelf());
  EXPECT_TRUE(On(shopReward->rewardHolder_special_coins));
  EXPECT_FALSE(On(shopReward->rewardHolder_special_hints));
  EXPECT_TRUE(On(shopReward->rewardHolder_special_skips));
  EXPECT_EQ(shopReward->rewardAmountSpecialCoinsText->GetText(), "500");
  EXPECT_EQ(shopReward->rewardAmountSpecialSkipsText->GetText(), "2");
  // The close comes second because the purchase dialog raises it while it is being shown.
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("show SuccessfulPurchaseDialog", "close SpecialOfferDialog"));

  shopReward->CollectButton();
  EXPECT_FALSE(purchase->dialogShown);
  EXPECT_EQ(wallet.coinsBalance, 800);  // nothing more on closing
  EXPECT_EQ(wallet.skipsBalance, 3);
  // Emptied by the dialog's OnDisable().
  EXPECT_FALSE(Constants::purchasableItemStatic);
  EXPECT_FALSE(offer->active);  // the standard pack is over
  EXPECT_TRUE(Preferences::HasKey("DeactivateSpecialOffer"));
  EXPECT_EQ(offers->specialOfferOrigin, Origin::Shop);  // bought in the shop: it stays there
}

TEST_F(RewardDialogsTest, ClosingAfterAnOfferGoesOnFromWhereTheOfferWasOpened) {
  SpecialOfferItem* offer = Offer("special_offer_3900_coins", {Reward(RewardKind::Hints, 5)});
  for (Origin origin : {Origin::MainMenu, Origin::LevelDone}) {
    offers->specialOfferOrigin = origin;
    // Called directly instead of through PurchaseItem(); it still grants the reward and opens the
    // dialog, once in each round.
    manager->ItemPurchased(offer);
    TakeDialogEvents();
    ui->closeDialog.Invoke(DialogIDs::SuccessfulPurchaseDialog);
    EXPECT_EQ(offers->specialOfferOrigin, Origin::Default);
    // The menu follows the close because it is raised while the dialog is being disabled. The
    // other origin goes to the level flow instead, and its log line, counted once, shows that the
    // main-menu round did not take that branch.
    if (origin == Origin::MainMenu)
      EXPECT_THAT(TakeDialogEvents(), ElementsAre("close SuccessfulPurchaseDialog", "show MainMenu"));
    else
      EXPECT_EQ(log.Count("<color=yellow>BOUGHT FROM DIALOG : special_offer_3900_coins</color>"), 1);
  }
  // 1 hint at the start plus 5 in each of the two rounds.
  EXPECT_EQ(wallet.hintsBalance, 11);
}

TEST_F(RewardDialogsTest, ADialogWithoutPayloadClosesItself) {
  // Neither payload slot has been filled, so each dialog asks to be closed while it is still
  // opening.
  ui->showDialog.Invoke(DialogIDs::SuccessfulPurchaseDialog);
  ui->showDialog.Invoke(DialogIDs::RewardDialog);
  EXPECT_FALSE(purchase->dialogShown);
  EXPECT_FALSE(reward->dialogShown);
  EXPECT_FALSE(ShopRewardDialog::isEnabled);
  EXPECT_EQ(log.Count("SHOP REWARD DIALOG ONENABLE CLOSE DIALOG"), 1);
}

TEST_F(RewardDialogsTest, TheBackKeyCollectsUnlessTheSpinCollectDialogIsAbove) {
  RewardableItem bundle;
  bundle.rewards = {Reward(RewardKind::Coins, 10)};
  Constants::rewardableItemStatic = &bundle;
  ui->showDialog.Invoke(DialogIDs::SuccessfulPurchaseDialog);
  // The static flag is set by hand in place of opening that dialog. The first press must then
  // leave the purchase dialog open.
  DailyorSpinRewardDialog::isEnabled = true;
  input->SystemBackButton();
  EXPECT_TRUE(purchase->dialogShown);
  // With the flag down, the same key collects. The flag is static, so leaving it up would also
  // affect later dialogs.
  DailyorSpinRewardDialog::isEnabled = false;
  input->SystemBackButton();
  EXPECT_FALSE(purchase->dialogShown);

  // The bundle is still in its slot after the close above, so this dialog has something to show.
  ui->showDialog.Invoke(DialogIDs::RewardDialog);
  input->SystemBackButton();
  EXPECT_FALSE(reward->dialogShown);
}

TEST_F(RewardDialogsTest, AnItemOfAnotherTypeCannotBeShown) {
  PurchasableItem* item = Item("remove_ads", ItemType::DurableInApp, PurchaseType::ForCoins, 0);
  // Called directly, without opening the dialog: the type has no case in the switch.
  EXPECT_THROW(shopReward->SetUpPurchase(item), std::out_of_range);
  RewardableItem bundle;
  bundle.rewards = {Reward(RewardKind(5), 1)};
  // SetUpReward() has no check of its own; the exception comes out of a helper it calls and passes
  // through.
  EXPECT_THROW(shopReward->SetUpReward(&bundle), std::out_of_range);
}

TEST_F(RewardDialogsTest, TheFailedPurchaseDialogLeadsOnByTheOffersOrigin) {
  offers->specialOfferOrigin = Origin::MainMenu;
  ui->showDialog.Invoke(DialogIDs::UnsuccessfulPurchaseDialog);
  TakeDialogEvents();
  ui->closeDialog.Invoke(DialogIDs::UnsuccessfulPurchaseDialog);
  // The close appears twice because this dialog raises one for itself while it is being closed,
  // and then opens the menu.
  EXPECT_THAT(TakeDialogEvents(),
              ElementsAre("close UnsuccessfulPurchaseDialog", "close UnsuccessfulPurchaseDialog", "show MainMenu"));
  // Kept here, whereas the purchase dialog resets this origin to Default.
  EXPECT_EQ(offers->specialOfferOrigin, Origin::MainMenu);

  offers->specialOfferOrigin = Origin::Shop;
  ui->showDialog.Invoke(DialogIDs::UnsuccessfulPurchaseDialog);
  TakeDialogEvents();
  ui->closeDialog.Invoke(DialogIDs::UnsuccessfulPurchaseDialog);
  // From the shop there is no second close and no other screen.
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close UnsuccessfulPurchaseDialog"));

  offers->specialOfferOrigin = Origin::LevelDone;
  ui->showDialog.Invoke(DialogIDs::UnsuccessfulPurchaseDialog);
  ui->closeDialog.Invoke(DialogIDs::UnsuccessfulPurchaseDialog);
  // The level-done origin is used up by the close, as it is in the purchase dialog.
  EXPECT_EQ(offers->specialOfferOrigin, Origin::Default);
}

}  // namespace
}  // namespace economy_testing
