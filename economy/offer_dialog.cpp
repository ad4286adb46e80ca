/*
 * Runs the standard pack's offer from opening to leaving. Enabling picks the title, fills in the
 * texts, counts the opening and listens for the back key; filling in also starts a one-second
 * tick, but only for an active pack. A refusal and a tick that finds the pack over meet in one
 * closing routine, which takes the origin from the shared SpecialOfferController and raises
 * whatever comes next. Buying goes through the purchase helper instead and closes nothing here.
 * Disabling stops the tick and the listener.
 */
#include "economy/offer_dialog.h"

#include <string>

#include "economy/economy_manager.h"
#include "economy/economy_ui.h"
#include "economy/offer_rewarded_video_dialog.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "shell/constants.h"

using engine::Debug;
using engine::Preferences;
using Origin = SpecialOfferController::SpecialOfferOrigin;
using RewardKind = Economy::Rewards::RewardableItem::OneReward::ItemType;
using VideoType = SpecialOfferRewardedVideoDialog::SpecialOfferRewardedVideoType;

namespace {

// Null when the controller is missing, no standard pack is set or the pack is inactive, so a
// non-null result also proves that the controller exists.
Economy::Items::SpecialOfferItem* ActivePack() {
  SpecialOfferController* offers = SpecialOfferController::instance.get();
  Economy::Items::SpecialOfferItem* pack = offers ? offers->standard_pack.get() : nullptr;
  return pack && pack->active ? pack : nullptr;
}

// The text without its last character (a whole UTF-8 sequence).
std::string WithoutLastCharacter(std::string text) {
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so the loop steps back over them to the
  // lead byte, which the resize cuts as well. For the bytes C3 A9, end goes from 2 to 1 and the
  // text becomes empty; an empty text stays empty.
  size_t end = text.size();
  while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
  text.resize(end > 0 ? end - 1 : 0);
  return text;
}

}  // namespace

void SpecialOfferDialog::OnEnable() {
  // The key's presence decides, not its value, and it has to be read before the next line sets it.
  const bool first = !Preferences::HasKey(kShownStarterPackKey);
  if (first) Preferences::SetString(kShownStarterPackKey, "abc");
  economy_ui::SetShown(starterPackTitle, first);
  economy_ui::SetShown(specialOfferTitle, !first);
  SetupSpecialOfferDialog();
  Preferences::SetInt(SpecialOfferController::kOfferDialogsShownKey,
                      Preferences::GetInt(SpecialOfferController::kOfferDialogsShownKey) + 1);
  backListener_ = economy_ui::ListenToBackKey(this, [this] { EscapeButton(); });
}

void SpecialOfferDialog::OnDisable() {
  CancelInvoke("TimerTick");
  economy_ui::StopListeningToBackKey(backListener_);
}

void SpecialOfferDialog::SetupSpecialOfferDialog() {
  Economy::Items::SpecialOfferItem* pack = ActivePack();
  // Leaving here also skips the InvokeRepeating below, so a dialog opened without an active pack
  // has no tick to close it.
  if (!pack) return;
  for (const auto& reward : pack->rewards) {
    const std::string amount = std::to_string(reward.amount);
    switch (reward.itemType) {
      case RewardKind::Coins:
        Debug::Log("<color=cyan>SPECIAL OFFER DIALOG - SET COINS AMOUNT : " + amount + "</color>");
        economy_ui::SetText(rewardAmountSpecialCoinsText, amount);
        break;
      case RewardKind::Hints:
        Debug::Log("<color=cyan>SPECIAL OFFER DIALOG - SET HINTS AMOUNT : " + amount + "</color>");
        economy_ui::SetText(rewardAmountSpecialHintsText, amount);
        break;
      case RewardKind::Skips:
        Debug::Log("<color=cyan>SPECIAL OFFER DIALOG - SET SKIPS AMOUNT : " + amount + "</color>");
        economy_ui::SetText(rewardAmountSpecialSkipsText, amount);
        break;
      default: break;
    }
  }
  currentType = SpecialOfferController::SpecialOfferType::StandardPack;
  economy_ui::SetText(priceText, pack->priceText);
  InvokeRepeating("TimerTick", 0, 1);
}

void SpecialOfferDialog::TimerTick() {
  SpecialOfferController* offers = SpecialOfferController::instance.get();
  // Checked before endsInText, so the dialog closes on time even without a countdown label. Past
  // this point offers cannot be null, because ActivePack() reached the pack through it.
  if (!ActivePack()) {
    CloseSpecialOfferDialog();
    return;
  }
  if (!endsInText) return;
  // Taken from the template, not from the label, whose "#" is gone after the first tick.
  const std::string pattern = economy_ui::BoundTemplate(endsInText, true);
  const std::string countdown = offers->GetDurationOfSpecialOffer(currentType);
  // The Arabic branch counts on "#" being the template's last character: it is cut off and the
  // countdown goes in front of the rest. Elsewhere "#" is replaced where it stands.
  if (economy_ui::ArabicLanguage())
    endsInText->SetText(countdown + economy_ui::RightToLeft(WithoutLastCharacter(pattern)));
  else
    endsInText->SetText(economy_ui::ReplaceAll(pattern, "#", countdown));
}

void SpecialOfferDialog::BuyBtnClicked() {
  Debug::Log("<color=yellow>SPECIAL OFFER - BUY BTN CLICKED</color>");
  // The pack may have ended since the last tick; the press then does nothing.
  if (Economy::Items::SpecialOfferItem* pack = ActivePack()) economy_ui::Purchase(pack, "SpecialOfferDialog");
}

void SpecialOfferDialog::MissOutBtnClicked() {
  Debug::Log("<color=yellow>SPECIAL OFFER - MISS OUT BTN CLICKED</color>");
  CloseSpecialOfferDialog();
}

void SpecialOfferDialog::ExitBtnClicked() {
  Debug::Log("<color=yellow>SPECIAL OFFER - EXIT BTN CLICKED</color>");
  CloseSpecialOfferDialog();
}

void SpecialOfferDialog::EscapeButton() {
  Debug::Log("<color=yellow>SPECIAL OFFER - ESC BTN CLICKED</color>");
  CloseSpecialOfferDialog();
}

void SpecialOfferDialog::CloseSpecialOfferDialog() {
  SpecialOfferController* offers = SpecialOfferController::instance.get();
  // Without a controller the origin is Default, the one case below that never touches offers.
  const Origin origin = offers ? offers->specialOfferOrigin : Origin::Default;
  if (offers) offers->specialOfferOrigin = Origin::Default;
  // Looks at the flag when called, so it has to be called after ActivateBckupOffer() to see the
  // result.
  auto backupActive = [offers] { return offers->bckup_rv_offer && offers->bckup_rv_offer->active; };
  switch (origin) {
    case Origin::GamePlay:
      economy_ui::RaiseClose(DialogIDs::SpecialOfferDialog);
      offers->ActivateBckupOffer();
      if (Constants::show_backup_dialog_only_on_level_done || !backupActive()) {
        economy_ui::HideBlur();
        return;
      }
      // Static state of the next dialog, set before that dialog is shown.
      SpecialOfferRewardedVideoDialog::rewardedVideoType = VideoType::Backup_offer_GamePlay;
      economy_ui::RaiseShow(DialogIDs::SpecialOfferRewardedVideo);
      return;
    case Origin::MainMenu:
      economy_ui::RaiseShow(DialogIDs::MainMenu);
      economy_ui::RaiseClose(DialogIDs::SpecialOfferDialog);
      return;
    case Origin::LevelDone:
      economy_ui::RaiseClose(DialogIDs::SpecialOfferDialog);
      offers->ActivateBckupOffer();
      if (backupActive()) {
        SpecialOfferRewardedVideoDialog::rewardedVideoType = VideoType::Backup_offer_Level_Done;
        economy_ui::RaiseShow(DialogIDs::SpecialOfferRewardedVideo);
        return;
      }
      // No video offer follows, so the blur goes and the player is led on from the finished level.
      economy_ui::HideBlur();
      economy_ui::LeaveLevelDoneOffer();
      return;
    default:
      // Opened from the shop or from nowhere known: it closes onto what lies under it.
      economy_ui::RaiseClose(DialogIDs::SpecialOfferDialog);
      economy_ui::HideBlur();
      return;
  }
}

// "TimerTick" must stay the same string as in InvokeRepeating and CancelInvoke.
ENGINE_REGISTER_TYPE(SpecialOfferDialog) {
  t.Field("rewardAmountSpecialCoinsText", &SpecialOfferDialog::rewardAmountSpecialCoinsText);
  t.Field("rewardAmountSpecialHintsText", &SpecialOfferDialog::rewardAmountSpecialHintsText);
  t.Field("rewardAmountSpecialSkipsText", &SpecialOfferDialog::rewardAmountSpecialSkipsText);
  t.Field("endsInText", &SpecialOfferDialog::endsInText);
  t.Field("priceText", &SpecialOfferDialog::priceText);
  t.Field("starterPackTitle", &SpecialOfferDialog::starterPackTitle);
  t.Field("specialOfferTitle", &SpecialOfferDialog::specialOfferTitle);
  t.Field("currentType", &SpecialOfferDialog::currentType);
  t.Method("SetupSpecialOfferDialog", &SpecialOfferDialog::SetupSpecialOfferDialog);
  t.Method("TimerTick", &SpecialOfferDialog::TimerTick);
  t.Method("CloseSpecialOfferDialog", &SpecialOfferDialog::CloseSpecialOfferDialog);
  t.Method("BuyBtnClicked", &SpecialOfferDialog::BuyBtnClicked);
  t.Method("MissOutBtnClicked", &SpecialOfferDialog::MissOutBtnClicked);
  t.Method("ExitBtnClicked", &SpecialOfferDialog::ExitBtnClicked);
  t.Method("EscapeButton", &SpecialOfferDialog::EscapeButton);
}
