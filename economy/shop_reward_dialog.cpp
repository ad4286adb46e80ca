/*
 * On enabling, the dialog takes its content from two static slots in Constants, the reward bundle
 * before the purchasable item, and fills in pictures and amounts; with both empty it asks to be
 * closed. Collecting and the back key only raise that close request. The follow-up work sits in
 * OnDisable(), so it runs however the dialog is closed: it ends a bought special offer, goes on to
 * the main menu or the level flow, and empties the purchasable slot. The bundle slot is only read
 * here, and no balance is changed.
 */
#include "economy/shop_reward_dialog.h"

#include <stdexcept>
#include <string>

#include "economy/dailyor_spin_reward_dialog.h"
#include "economy/economy_ui.h"
#include "economy/offer_controller.h"
#include "economy/offer_item.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "shell/constants.h"
#include "shell/level_order.h"
#include "shell/ui_manager.h"

using Economy::Items::PurchasableItem;
using Economy::Rewards::RewardableItem;
using engine::Debug;
using Origin = SpecialOfferController::SpecialOfferOrigin;

namespace {

void ShowTransform(const engine::Ref<engine::SceneObject>& o, bool shown) { economy_ui::SetShown(o, shown); }

}  // namespace

void ShopRewardDialog::OnEnable() {
  Debug::Log("SHOP REWARD DIALOG ONENABLE");
  isEnabled = true;
  // The id is kept so that OnDisable() can remove this same listener.
  backListener_ = economy_ui::ListenToBackKey(this, [this] { BackButton(); });
  if (RewardableItem* bundle = Constants::rewardableItemStatic.get()) {
    Debug::Log("SHOP REWARD DIALOG ONENABLE SETUP REWARD ");
    SetUpReward(bundle);
  } else if (PurchasableItem* item = Constants::purchasableItemStatic.get()) {
    Debug::Log("SHOP REWARD DIALOG ONENABLE SETUP PURCHASABLE");
    SetUpPurchase(item);
    // The offer's own dialog is closed from here, after this one has been filled.
    if (item->itemType == PurchasableItem::ItemType::SpecialOffer)
      economy_ui::RaiseClose(DialogIDs::SpecialOfferDialog);
  } else {
    Debug::Log("SHOP REWARD DIALOG ONENABLE CLOSE DIALOG");
    // isEnabled and the back-key listener are already set at this point; OnDisable() undoes both
    // when the close arrives.
    economy_ui::RaiseClose(DialogIDs::SuccessfulPurchaseDialog);
  }
}

void ShopRewardDialog::SetUpReward(RewardableItem* rewardableItem) {
  if (!rewardableItem) return;
  // Guards front(), which is undefined on an empty vector. It covers the log line only; the bundle
  // is passed on either way.
  if (!rewardableItem->rewards.empty()) {
    const RewardableItem::OneReward& first = rewardableItem->rewards.front();
    Debug::Log("SHOP REWARD DIALOG SET UP REWARD ITEM : " + engine::EnumName(first.itemType) +
               " AMOUNT : " + std::to_string(first.amount));
  }
  economy_ui::ShowFirstReward(economy_ui::Holder(rewardHolder), rewardAmountText, *rewardableItem);
  // SetUpPurchase() may have hidden the amount during an earlier showing of this same object.
  if (rewardAmountText) rewardAmountText->gameObject().SetActive(true);
}

void ShopRewardDialog::SetUpPurchase(PurchasableItem* item) {
  if (!item) return;
  // No child has index -1, so no picture is left on. With the amount hidden too, each case below
  // turns on just what it needs and nothing remains from the last showing.
  economy_ui::ShowOnlyChild(economy_ui::Holder(rewardHolder), -1);
  if (rewardAmountText) rewardAmountText->gameObject().SetActive(false);
  switch (item->itemType) {
    case PurchasableItem::ItemType::Coins:
    case PurchasableItem::ItemType::Hints:
    case PurchasableItem::ItemType::Skips:
      economy_ui::SetText(rewardAmountText, std::to_string(item->amount));
      if (rewardAmountText) rewardAmountText->gameObject().SetActive(true);
      // The enum value serves as the child index, so the pictures must stand in the order of
      // Coins, Hints and Skips in the enum.
      economy_ui::ShowOnlyChild(economy_ui::Holder(rewardHolder), int(item->itemType));
      break;
    case PurchasableItem::ItemType::SpecialOffer: {
      economy_ui::ShowOnlyChild(economy_ui::Holder(rewardHolder), 3);
      // The loop below only turns parts on, so all three go off first. An offer of 500 coins and 2
      // skips then shows those two parts and no hints.
      ShowTransform(rewardHolder_special_coins, false);
      ShowTransform(rewardHolder_special_hints, false);
      ShowTransform(rewardHolder_special_skips, false);
      const auto* offer = dynamic_cast<const Economy::Items::SpecialOfferItem*>(item);
      // The type tag alone does not make the object a SpecialOfferItem; without one the picture
      // shows with no parts.
      if (!offer) break;
      // Two rewards of one type share a text, so the later amount would replace the earlier;
      // amounts are not added up.
      for (const RewardableItem::OneReward& reward : offer->rewards) {
        const std::string amount = std::to_string(reward.amount);
        switch (reward.itemType) {
          case RewardableItem::OneReward::ItemType::Coins:
            economy_ui::SetText(rewardAmountSpecialCoinsText, amount);
            ShowTransform(rewardHolder_special_coins, true);
            break;
          case RewardableItem::OneReward::ItemType::Hints:
            economy_ui::SetText(rewardAmountSpecialHintsText, amount);
            ShowTransform(rewardHolder_special_hints, true);
            break;
          case RewardableItem::OneReward::ItemType::Skips:
            economy_ui::SetText(rewardAmountSpecialSkipsText, amount);
            ShowTransform(rewardHolder_special_skips, true);
            break;
          default: break;
        }
      }
      break;
    }
    // By now the pictures and the amount are already hidden, so a caller that catches this has an
    // empty dialog.
    default: throw std::out_of_range("itemType " + std::to_string(int(item->itemType)));
  }
}

void ShopRewardDialog::OnDisable() {
  Debug::Log("SHOP REWARD DIALOG ONDISABLE");
  if (PurchasableItem* item = Constants::purchasableItemStatic.get()) {
    Debug::Log("<color=yellow>PRE CHECK SHOP REWARD DIALOG SPECIAL OFFER BOUGHT : " + item->name() + "</color>");
    SpecialOfferController* offers = SpecialOfferController::instance.get();
    if (item->itemType == PurchasableItem::ItemType::SpecialOffer && offers) {
      offers->DeactivateSpecialOffer(item);
      // The offer is ended even while the application quits; only the moves to another screen are
      // left out.
      if (!economy_ui::Quitting()) {
        if (offers->specialOfferOrigin == Origin::MainMenu) {
          // Reset before the event is raised, so whatever the event sets off already finds
          // Default. An origin such as Shop matches neither branch and is kept.
          offers->specialOfferOrigin = Origin::Default;
          economy_ui::RaiseShow(DialogIDs::MainMenu);
        } else if (offers->specialOfferOrigin == Origin::LevelDone) {
          Debug::Log("<color=yellow>BOUGHT FROM DIALOG : " + item->name() + "</color>");
          offers->specialOfferOrigin = Origin::Default;
          if (LevelOrder* order = LevelOrder::instance.get()) order->LevelCompletedDialogClosed();
        }
      }
    }
    // Emptied for every item type, so the same purchase is not handled again at the next close.
    Constants::purchasableItemStatic.reset();
  }
  UIManager* ui = UIManager::instance.get();
  // An open shop keeps the blur; without a UI manager the blur is hidden.
  if (!ui || !ui->IsShopOpened()) economy_ui::HideBlur();
  isEnabled = false;
  economy_ui::StopListeningToBackKey(backListener_);
}

void ShopRewardDialog::CollectButton() { economy_ui::RaiseClose(DialogIDs::SuccessfulPurchaseDialog); }

void ShopRewardDialog::BackButton() {
  if (!DailyorSpinRewardDialog::isEnabled) CollectButton();
}

ENGINE_REGISTER_TYPE(ShopRewardDialog) {
  t.Field("rewardHolder", &ShopRewardDialog::rewardHolder);
  t.Field("rewardAmountText", &ShopRewardDialog::rewardAmountText);
  t.Field("rewardHolder_special_coins", &ShopRewardDialog::rewardHolder_special_coins);
  t.Field("rewardAmountSpecialCoinsText", &ShopRewardDialog::rewardAmountSpecialCoinsText);
  t.Field("rewardHolder_special_hints", &ShopRewardDialog::rewardHolder_special_hints);
  t.Field("rewardAmountSpecialHintsText", &ShopRewardDialog::rewardAmountSpecialHintsText);
  t.Field("rewardHolder_special_skips", &ShopRewardDialog::rewardHolder_special_skips);
  t.Field("rewardAmountSpecialSkipsText", &ShopRewardDialog::rewardAmountSpecialSkipsText);
  t.Method("SetUpReward", &ShopRewardDialog::SetUpReward);
  t.Method("SetUpPurchase", &ShopRewardDialog::SetUpPurchase);
  t.Method("CollectButton", &ShopRewardDialog::CollectButton);
  t.Method("BackButton", &ShopRewardDialog::BackButton);
}
