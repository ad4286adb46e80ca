/*
 * Shows one of two rewarded video offers, picked by the static rewardedVideoType, and leads the
 * player on when it closes. Enabling hooks the back key and fills the reward tiles; the two
 * description methods are separate calls that go by the number of rewards. Cancel and the back key
 * meet in CloseDialog, while the watch button only hands the offer to the purchase. The type is
 * read again on closing and on disabling, so it must not change while the dialog is open.
 */
#include "economy/offer_rewarded_video_dialog.h"

#include <string>

#include "economy/economy_manager.h"
#include "economy/economy_ui.h"
#include "economy/offer_controller.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "shell/level_order.h"

using Economy::Rewards::RewardableItem;
using engine::Debug;
using Origin = SpecialOfferController::SpecialOfferOrigin;
using RewardKind = RewardableItem::OneReward::ItemType;
using VideoType = SpecialOfferRewardedVideoDialog::SpecialOfferRewardedVideoType;

namespace {

std::string Fixed(std::string text) { return economy_ui::ArabicLanguage() ? economy_ui::RightToLeft(text) : text; }

// The part of `text` in [from, to), empty when the range is empty.
std::string Between(const std::string& text, size_t from, size_t to) {
  return from < to && from <= text.size() ? text.substr(from, to - from) : std::string();
}

}  // namespace

// Both backup types share one offer. The methods here look it up afresh and keep no pointer, so a
// replaced offer is picked up by the next call.
Economy::Items::SpecialOfferItem* SpecialOfferRewardedVideoDialog::PresentedOffer() {
  SpecialOfferController* offers = SpecialOfferController::instance.get();
  if (!offers) return nullptr;
  return rewardedVideoType == VideoType::Non_watchers ? offers->s_offer_rv_non_watchers.get()
                                                       : offers->bckup_rv_offer.get();
}

void SpecialOfferRewardedVideoDialog::OnEnable() {
  backListener_ = economy_ui::ListenToBackKey(this, [this] { BackButton(); });
  SetupDialog();
}

void SpecialOfferRewardedVideoDialog::OnDisable() {
  if (SpecialOfferController* offers = SpecialOfferController::instance.get()) {
    // Done on disabling, so the flag is cleared whether the player cancelled or watched the video.
    if (rewardedVideoType == VideoType::Non_watchers)
      offers->DeactivateNonWatchers();
    else
      offers->DeactivateBckupOffer();
  }
  economy_ui::StopListeningToBackKey(backListener_);
}

// Hides the three tiles first, so that none lingers from an earlier offer and a missing offer
// leaves all hidden. An amount of 0 still gets its tile, and a kind listed twice shows its last
// amount.
void SpecialOfferRewardedVideoDialog::SetupDialog() {
  economy_ui::SetShown(coinsRewardHolder, false);
  economy_ui::SetShown(hintsRewardHolder, false);
  economy_ui::SetShown(skipsRewardHolder, false);
  const Economy::Items::SpecialOfferItem* offer = PresentedOffer();
  if (!offer) return;
  for (const RewardableItem::OneReward& reward : offer->rewards) {
    const std::string amount = std::to_string(reward.amount);
    switch (reward.itemType) {
      case RewardKind::Coins:
        economy_ui::SetText(coinsReward, amount);
        economy_ui::SetShown(coinsRewardHolder, true);
        break;
      case RewardKind::Hints:
        economy_ui::SetText(hintsReward, amount);
        economy_ui::SetShown(hintsRewardHolder, true);
        break;
      case RewardKind::Skips:
        economy_ui::SetText(skipsReward, amount);
        economy_ui::SetShown(skipsRewardHolder, true);
        break;
      default: break;
    }
  }
}

// Returns untouched unless there is exactly one reward, so it can be called along with
// LocalizedDescriptionTextMultipleRewards, in either order.
void SpecialOfferRewardedVideoDialog::LocalizedDescriptionText() {
  const Economy::Items::SpecialOfferItem* offer = PresentedOffer();
  if (!offer || offer->rewards.size() != 1) return;
  economy_ui::SetText(textMultipleRewards, "");
  const RewardableItem::OneReward& reward = offer->rewards.front();
  const engine::Ref<engine::RichText>* text = nullptr;
  switch (reward.itemType) {
    case RewardKind::Coins: text = &textRewardCoins; break;
    case RewardKind::Hints: text = &textRewardHints; break;
    case RewardKind::Skips: text = &textRewardSkips; break;
    default: return;
  }
  if (!*text) return;
  (*text)->gameObject().SetActive(true);
  (*text)->SetText(
      Fixed(economy_ui::ReplaceAll(economy_ui::BoundTemplate(*text, false), "[x]", std::to_string(reward.amount))));
}

void SpecialOfferRewardedVideoDialog::LocalizedDescriptionTextMultipleRewards() {
  const Economy::Items::SpecialOfferItem* offer = PresentedOffer();
  if (!offer) return;
  if (offer->rewards.size() < 2) {
    economy_ui::SetText(textMultipleRewards, "");
    return;
  }
  // Blanked and switched off, so that only the combined sentence shows; LocalizedDescriptionText
  // switches the one it needs back on.
  for (const engine::Ref<engine::RichText>* text : {&textRewardCoins, &textRewardHints, &textRewardSkips}) {
    economy_ui::SetText(*text, "");
    if (*text) (*text)->gameObject().SetActive(false);
  }
  economy_ui::SetText(textMultipleRewards, GetMultipleRewardsText(offer->rewards));
}

// Cuts the template into a prefix and three parts, fills in the amounts and joins the parts whose
// amount is above 0. In "Get [x] coins#hints#skips" the "[x]" is at 4 and the "#" signs at 13 and
// 19, which gives "Get ", "[x] coins ", "[y] hints " and "[z] skips"; 100 coins and 2 hints then
// make "Get 100 coins 2 hints ". The parts keep this order whatever the order of the rewards.
std::string SpecialOfferRewardedVideoDialog::GetMultipleRewardsText(
    const std::vector<RewardableItem::OneReward>& rewards) {
  const std::string currentText = economy_ui::BoundTemplate(textMultipleRewards, false);
  Debug::Log("SO RV : currentText : " + currentText);
  const size_t ix = currentText.find("[x]");
  const size_t h1 = currentText.find('#');
  // The same as h1 when there is a single "#"; the hints words are then empty.
  const size_t h2 = currentText.rfind('#');
  // A "#" right after "[x]" is at ix + 3 and passes; a smaller h1 means the first "#" stands
  // before "[x]". h2 needs no test, as it exists whenever h1 does.
  if (ix == std::string::npos || h1 == std::string::npos || h1 < ix + 3) {
    Debug::LogWarning("SO RV : the template \"" + currentText + "\" has no \"[x]\" followed by \"#\"; shown as it is");
    return currentText;
  }
  Debug::Log("SO RV : index_x : " + std::to_string(ix));
  Debug::Log("SO RV : firstIndexSlash : " + std::to_string(h1 + 1));
  Debug::Log("SO RV : lastIndexSlash : " + std::to_string(h2 + 1));
  const std::string prefix = currentText.substr(0, ix);
  Debug::Log("SO RV : prefix : " + prefix);
  // ix + 4 steps over "[x]" and the one character after it, normally a space, which the literal
  // puts back. For "[x]#" the range is empty and so are the words.
  std::string coins = "[x] " + Between(currentText, ix + 4, h1) + " ";
  Debug::Log("SO RV : suffixCoins : " + coins);
  std::string hints = "[y] " + Between(currentText, h1 + 1, h2) + " ";
  Debug::Log("SO RV : suffixHints : " + hints);
  std::string skips = "[z] " + currentText.substr(h2 + 1);
  Debug::Log("SO RV : suffixSkips : " + skips);
  // These only decide which parts are joined; the number shown is the one replaceFirst wrote.
  int coinsAmount = 0, hintsAmount = 0, skipsAmount = 0;
  auto replaceFirst = [](std::string& part, const char* placeholder, int amount) {
    // The 3 is the length of each placeholder; a part without its placeholder stays as it is.
    if (const size_t at = part.find(placeholder); at != std::string::npos) part.replace(at, 3, std::to_string(amount));
  };
  for (const RewardableItem::OneReward& reward : rewards) {
    switch (reward.itemType) {
      case RewardKind::Coins:
        replaceFirst(coins, "[x]", reward.amount);
        coinsAmount = reward.amount;
        Debug::Log("SO RV : suffixCoins 2 : " + coins);
        break;
      case RewardKind::Hints:
        replaceFirst(hints, "[y]", reward.amount);
        hintsAmount = reward.amount;
        Debug::Log("SO RV : suffixHints 2 : " + hints);
        break;
      case RewardKind::Skips:
        replaceFirst(skips, "[z]", reward.amount);
        skipsAmount = reward.amount;
        Debug::Log("SO RV : suffixSkips 2 : " + skips);
        break;
      default: break;
    }
  }
  std::string result = prefix;
  // The last amount of a kind counts here: 100 coins followed by 0 coins drop the coins part.
  if (coinsAmount > 0) result += coins;
  if (hintsAmount > 0) result += hints;
  if (skipsAmount > 0) result += skips;
  // Fixed after joining, because fixing each part alone would leave the parts themselves running
  // left to right.
  result = Fixed(result);
  Debug::Log("SO RV : return : " + result);
  return result;
}

// Does not close the dialog, which stays up until the video has been watched.
void SpecialOfferRewardedVideoDialog::WatchVideoButtonClicked() {
  Debug::Log("WATCH VIDEO BUTTON CLICKED");
  economy_ui::PlaySound(SoundItem::ButtonRegular);
  if (Economy::Items::SpecialOfferItem* offer = PresentedOffer()) economy_ui::Purchase(offer, "SpecialOfferRewardedVideoDialog");
}

void SpecialOfferRewardedVideoDialog::CancelButtonClick() {
  Debug::Log("CANCEL BUTTON CLICKED");
  economy_ui::PlaySound(SoundItem::ButtonRegular);
  CloseDialog();
}

void SpecialOfferRewardedVideoDialog::BackButton() { CloseDialog(); }

// Each branch raises the close first and only then moves on, so that what follows the level
// appears after this dialog is gone. An offer made during play leads nowhere.
void SpecialOfferRewardedVideoDialog::CloseDialog() {
  switch (rewardedVideoType) {
    case VideoType::Backup_offer_GamePlay:
      economy_ui::HideBlur();
      economy_ui::RaiseClose(DialogIDs::SpecialOfferRewardedVideo);
      break;
    case VideoType::Backup_offer_Level_Done:
      economy_ui::HideBlur();
      economy_ui::RaiseClose(DialogIDs::SpecialOfferRewardedVideo);
      economy_ui::LeaveLevelDoneOffer();
      break;
    case VideoType::Non_watchers: {
      SpecialOfferController* offers = SpecialOfferController::instance.get();
      // Copied before the next line resets the origin; read afterwards, it could no longer tell
      // that a level had just ended. The reset keeps the origin from carrying over to a later
      // opening.
      const bool afterLevel = offers && offers->specialOfferOrigin == Origin::LevelDone;
      if (offers) offers->specialOfferOrigin = Origin::Default;
      economy_ui::HideBlur();
      economy_ui::RaiseClose(DialogIDs::SpecialOfferRewardedVideo);
      // Opened after a level, it leads on to the next one; from elsewhere it just closes.
      if (afterLevel)
        if (LevelOrder* order = LevelOrder::instance.get()) order->LevelCompletedDialogClosed();
      break;
    }
  }
}

ENGINE_REGISTER_ENUM(SpecialOfferRewardedVideoDialog::SpecialOfferRewardedVideoType,
                     {"Non_watchers", VideoType::Non_watchers},
                     {"Backup_offer_Level_Done", VideoType::Backup_offer_Level_Done},
                     {"Backup_offer_GamePlay", VideoType::Backup_offer_GamePlay})

ENGINE_REGISTER_TYPE(SpecialOfferRewardedVideoDialog) {
  t.Field("coinsReward", &SpecialOfferRewardedVideoDialog::coinsReward);
  t.Field("hintsReward", &SpecialOfferRewardedVideoDialog::hintsReward);
  t.Field("skipsReward", &SpecialOfferRewardedVideoDialog::skipsReward);
  t.Field("coinsRewardHolder", &SpecialOfferRewardedVideoDialog::coinsRewardHolder);
  t.Field("hintsRewardHolder", &SpecialOfferRewardedVideoDialog::hintsRewardHolder);
  t.Field("skipsRewardHolder", &SpecialOfferRewardedVideoDialog::skipsRewardHolder);
  t.Field("textRewardCoins", &SpecialOfferRewardedVideoDialog::textRewardCoins);
  t.Field("textRewardHints", &SpecialOfferRewardedVideoDialog::textRewardHints);
  t.Field("textRewardSkips", &SpecialOfferRewardedVideoDialog::textRewardSkips);
  t.Field("textMultipleRewards", &SpecialOfferRewardedVideoDialog::textMultipleRewards);
  t.Method("SetupDialog", &SpecialOfferRewardedVideoDialog::SetupDialog);
  t.Method("LocalizedDescriptionText", &SpecialOfferRewardedVideoDialog::LocalizedDescriptionText);
  t.Method("LocalizedDescriptionTextMultipleRewards",
           &SpecialOfferRewardedVideoDialog::LocalizedDescriptionTextMultipleRewards);
  t.Method("WatchVideoButtonClicked", &SpecialOfferRewardedVideoDialog::WatchVideoButtonClicked);
  t.Method("CancelButtonClick", &SpecialOfferRewardedVideoDialog::CancelButtonClick);
  t.Method("BackButton", &SpecialOfferRewardedVideoDialog::BackButton);
  t.Method("CloseDialog", &SpecialOfferRewardedVideoDialog::CloseDialog);
}
