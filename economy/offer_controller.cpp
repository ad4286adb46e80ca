/*
 * Decides when the special offers may go on, when the standard pack goes off again, and whether an
 * offer dialog is due. Set-up rebuilds the pack's state from its stored activation time and only
 * then lets Update expire it. An activation stores its time, the end of the rest and a raised
 * count; a purchase or an expiry seen by Update goes through DeactivateSpecialOffer, which stores
 * a marker that later set-ups obey. The dialog questions weigh the stored counters and keys
 * against the items' active flags, which live in memory and are rebuilt or cleared by set-up.
 */
#include "economy/offer_controller.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "economy/economy_ui.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "services/ads_manager.h"
#include "shell/constants.h"
#include "shell/gameplay_screen.h"
#include "shell/level_order.h"

using engine::DateTime;
using engine::Debug;
using engine::Preferences;

namespace {

// The log texts spell a flag as True or False, and the tests compare such lines in full.
std::string Bool(bool b) { return b ? "True" : "False"; }

void Cyan(const std::string& text) { Debug::Log("<color=cyan>" + text + "</color>"); }

// The started level's number (from 1) has reached `activateOnLevel`; true without a level order.
bool LevelReached(int activateOnLevel) {
  const LevelOrder* order = LevelOrder::instance.get();
  // The index counts from 0: with a threshold of 3, index 1 is level 2 and fails, index 2 is level
  // 3 and passes.
  return !order || order->startedLevelIndex + 1 >= activateOnLevel;
}

}  // namespace

void SpecialOfferController::Awake() { instance = this; }

void SpecialOfferController::OnDestroy() {
  // Only the registered controller clears the reference, so destroying an older one leaves a newer
  // one in place.
  if (instance == this) instance.reset();
}

void SpecialOfferController::Update() {
  // Until set-up has run, even a pack activated in the meantime does not expire.
  if (!allowUpdate || !PackActive()) return;
  const DateTime now = DateTime::Now();
  // The pack still runs at the exact moment of termination and goes off on the first frame later
  // than that.
  if (now <= timeOfTerminationSpecialOffer) return;
  Cyan("SPECIAL OFFER DEACTIVATE SPECIAL OFFER STANDARD PACK UPDATE NOW : " + now.ToString() +
       " timeOfTerminationSpecialOffer " + timeOfTerminationSpecialOffer.ToString());
  // This clears the pack's active flag, so the next frame stops at PackActive() and the marker and
  // log are written once per run. It depends on the pack carrying kStandardPackId; with another id
  // the pack would stay on.
  DeactivateSpecialOffer(standard_pack.get());
}

void SpecialOfferController::SetUpSpecialOffer() {
  const bool stored = Preferences::HasKey(kActivationTimeKey);
  // The marker outranks a stored activation: with both keys present the pack starts off, even if
  // its duration has not yet passed.
  const bool deactivated = Preferences::HasKey(kDeactivatedKey);
  Cyan("SPECIAL OFFER START: " + Bool(stored) + " Deactivate Status: " + Bool(deactivated));
  if (Economy::Items::SpecialOfferItem* pack = standard_pack.get()) {
    // A stored text that is no date-time counts as a pack never activated; one later than now
    // (the clock set back) as activated now.
    const std::optional<DateTime> activation =
        stored && !deactivated ? economy_ui::ReadPastDateTime(kActivationTimeKey) : std::nullopt;
    if (!activation) {
      pack->active = false;
      Cyan("SPECIAL OFFER : " + pack->remoteConfigId + " DEACTIVATED NOTRUN" + Bool(pack->active));
    } else {
      timeOfActivationSpecialOffer = *activation;
      const DateTime now = DateTime::Now();
      const DateTime termination = activation->AddSeconds(pack->duration);
      // Measured from the stored activation, not from this launch: with a duration of 3600
      // seconds, a launch after 10 seconds leaves 3590 to run, and one after exactly 3600 finds
      // the pack over.
      if ((now - *activation).TotalSeconds() < double(pack->duration)) {
        Cyan("SPECIAL OFFER : " + pack->remoteConfigId + " ACTIVATED TIME " + activation->ToString());
        timeOfTerminationSpecialOffer = termination;
        pack->active = true;
        Cyan("SPECIAL OFFER : " + pack->remoteConfigId + " DEACTIVATED TIME" + termination.ToString());
      } else {
        // A run that ended while the game was closed only leaves the pack off; the deactivation
        // marker is not written here.
        pack->active = false;
        Cyan("SPECIAL OFFER : " + pack->remoteConfigId + " ACTIVATED BEFORE : " + activation->ToString() +
             " TERMINATED ON : " + termination.ToString() + " where NOW IS : " + now.ToString() + " AND PASSED ");
      }
    }
  } else {
    Debug::LogError("SpecialOfferController: no standard pack set; it stays off");
  }
  // The video offers are not restored from the preferences; both start each set-up switched off.
  if (s_offer_rv_non_watchers) s_offer_rv_non_watchers->active = false;
  if (bckup_rv_offer) bckup_rv_offer->active = false;
  // Set last, once the termination time that Update compares with is in place. It is set without a
  // pack too, as Update then stops at PackActive().
  allowUpdate = true;
}

void SpecialOfferController::ActivateSpecialOffer(SpecialOfferType sot) {
  switch (sot) {
    case SpecialOfferType::StandardPack: ActivateStandardPack(); break;
    case SpecialOfferType::NonWatchers: ActivateNonWatchers(); break;
    case SpecialOfferType::BckupOffer: ActivateBckupOffer(); break;
    default: break;
  }
}

// The checks run in a fixed order and the first failing one ends the call with its number in the
// log. Until all four have passed, the only thing this method itself may store is a shortened
// cool-off end.
void SpecialOfferController::ActivateStandardPack() {
  Economy::Items::SpecialOfferItem* pack = standard_pack.get();
  if (!pack) {
    Debug::LogError("SpecialOfferController: no standard pack set; nothing to activate");
    return;
  }
  if (pack->active) {
    Cyan("SPECIAL OFFER----------- ACTIVATE STANDARD PACK RETURN 1 ALREADY ACTIVE-----------");
    return;
  }
  const DateTime now = DateTime::Now();
  // With no readable end stored, an hour ago stands in for it, so the cool-off check below passes.
  forbiddenSpecialOfferUntil = economy_ui::ReadDateTime(kCoolOffTimeKey).value_or(now.AddHours(-1));
  // The clock set back: the rest ends at most a run and a rest after the last activation (which
  // itself counts as no later than now).
  const DateTime activatedAt = economy_ui::ReadPastDateTime(kActivationTimeKey).value_or(now);
  // Say the pack lasts an hour, rests 24 hours and was activated on 1 June at 09:00, so the stored
  // end is 2 June 10:00. If the clock goes back to 2 May 09:00, the activation counts as that
  // moment and the rest ends by 3 May 10:00.
  const DateTime longest = activatedAt.AddSeconds(pack->duration).AddHours(pack->offerNorAvailableForXHours);
  if (forbiddenSpecialOfferUntil > longest) {
    Debug::LogWarning("SpecialOfferController: the stored cool-off end " + forbiddenSpecialOfferUntil.ToString() +
                      " lies further ahead than a cool-off lasts; it ends " + longest.ToString());
    forbiddenSpecialOfferUntil = longest;
    // Stored so that the rest does end: without a stored activation the limit counts from now, and
    // would move ahead with every attempt.
    economy_ui::WriteDateTime(kCoolOffTimeKey, longest);
  }
  // The end itself no longer blocks; the pack may come back at that very moment.
  if (now < forbiddenSpecialOfferUntil) {
    Cyan("SPECIAL OFFER----------- ACTIVATE STANDARD PACK RETURN 2 NOT COOLED OFF-----------");
    return;
  }
  const int activated = Preferences::GetInt(kOffersActivatedKey);
  // With a maximum of 2, stored counts of 0 and 1 pass and 2 is refused. Nothing in this class
  // lowers the count.
  if (activated >= pack->maxActivationCount) {
    Cyan("SPECIAL OFFER----------- ACTIVATE STANDARD PACK RETURN 3 ALREADY SHOWN MAX TIMES-----------");
    return;
  }
  if (!LevelReached(pack->activateOnLevel)) {
    Cyan("SPECIAL OFFER----------- ACTIVATE STANDARD PACK RETURN 4 LEVEL NOT REACHED-----------" +
         std::to_string(pack->activateOnLevel));
    return;
  }
  timeOfActivationSpecialOffer = now;
  economy_ui::WriteDateTime(kActivationTimeKey, now);
  timeOfTerminationSpecialOffer = now.AddSeconds(pack->duration);
  // The rest begins when the run ends, not at activation: an hour's pack with 24 hours of rest is
  // barred for 25 hours from now, even if it is bought early.
  forbiddenSpecialOfferUntil = timeOfTerminationSpecialOffer.AddHours(pack->offerNorAvailableForXHours);
  economy_ui::WriteDateTime(kCoolOffTimeKey, forbiddenSpecialOfferUntil);
  // The raised count also makes the offer dialog due, since the count of shown dialogs now lags
  // behind it.
  Preferences::SetInt(kOffersActivatedKey, activated + 1);
  pack->active = true;
  // Without a gameplay screen the activation still stands; only the button is left alone.
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->ActivateSpecialOfferButton(true);
  const std::optional<DateTime> readBack = economy_ui::ReadDateTime(kActivationTimeKey);
  Cyan("SPECIAL OFFER ACTIVATED -----------activated time-----------" + (readBack ? readBack->ToString() : ""));
}

void SpecialOfferController::ActivateNonWatchers() {
  Cyan("SPECIAL OFFER----------- ACTIVATE NON WATCHERS-----------");
  // The stored key, not the active flag, limits the offer to once per install. This class only
  // asks whether the key exists and does not read the time in it.
  if (!s_offer_rv_non_watchers || s_offer_rv_non_watchers->active || Preferences::HasKey(kNonWatchersActivationKey))
    return;
  economy_ui::WriteDateTime(kNonWatchersActivationKey, DateTime::Now());
  s_offer_rv_non_watchers->active = true;
}

void SpecialOfferController::ActivateBckupOffer() {
  // This looks at the rewarded videos alone, while NonWatchersCondition reads the other counter.
  // No key is stored, so the offer can be switched on again later.
  if (bckup_rv_offer && Preferences::GetInt(kRewardedVideosWatchedKey) == 0) bckup_rv_offer->active = true;
}

void SpecialOfferController::DeactivateNonWatchers() {
  if (s_offer_rv_non_watchers) s_offer_rv_non_watchers->active = false;
}

void SpecialOfferController::DeactivateBckupOffer() {
  if (bckup_rv_offer) bckup_rv_offer->active = false;
}

void SpecialOfferController::ZeroCoinsHints() { ActivateStandardPack(); }

void SpecialOfferController::DeactivateSpecialOffer(Economy::Items::PurchasableItem* item) {
  if (!item) return;
  Cyan("SPECIAL OFFER DEACTIVATE SPECIAL OFFER : " + item->remoteConfigId);
  // The id is compared, not the pointer, so another item object with the same id also ends the
  // pack.
  if (item->remoteConfigId != kStandardPackId) return;
  // Only the presence of this key is ever checked here, not its text. ActivateStandardPack ignores
  // it, so the pack can still come on again, but a later set-up will not restore that run.
  Preferences::SetString(kDeactivatedKey, "asa");
  if (standard_pack) standard_pack->active = false;
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->ActivateSpecialOfferButton(false);
}

bool SpecialOfferController::ShouldShowSpecialOfferDialog() {
  Cyan("SPECIAL OFFER SHOULD SHOW SPECIAL OFFER DIALOG");
  // With one dialog shown and three activations the dialog is still due, as long as the pack is
  // on. This class reads the shown count but does not raise it.
  if (Preferences::GetInt(kOfferDialogsShownKey) < Preferences::GetInt(kOffersActivatedKey)) {
    Cyan("SPECIAL OFFER SHOULD SHOW SPECIAL OFFER DIALOG RETURN : " + Bool(PackActive()));
    return PackActive();
  }
  Cyan("SPECIAL OFFER SHOULD SHOW SPECIAL OFFER DIALOG RETURN : FALSE");
  return false;
}

bool SpecialOfferController::NonWatchersCondition() const {
  // LevelReached passes without a level order, so a missing one has to be refused here first.
  if (!s_offer_rv_non_watchers || !LevelOrder::instance) return false;
  if (!LevelReached(s_offer_rv_non_watchers->activateOnLevel)) return false;
  if (Preferences::GetInt(kVideosWatchedKey) != 0) return false;
  AdsManager* ads = AdsManager::instance.get();
  if (!ads || !ads->IsRewardedVideoReady(AdPlacementSettings::Location::NonWatchers)) return false;
  return !Preferences::HasKey(kNonWatchersActivationKey);
}

bool SpecialOfferController::ShouldShowSpecialOfferRewardedVideoDialogNonWatchers() {
  const int activateOnLevel = s_offer_rv_non_watchers ? s_offer_rv_non_watchers->activateOnLevel : 0;
  Cyan("SPECIAL OFFER SHOULD SHOW SPECIAL OFFER REWARDED VIDEO DIALOG: " + std::to_string(activateOnLevel));
  if (NonWatchersCondition()) {
    Cyan("SPECIAL OFFER SHOULD SHOW SPECIAL OFFER REWARDED VIDEO DIALOG RETURN TRUE");
    // Activating an offer that was off stores the key that NonWatchersCondition looks for, so the
    // same question is answered false next time.
    ActivateNonWatchers();
    return true;
  }
  Cyan("SPECIAL OFFER SHOULD SHOW SPECIAL OFFER REWARDED VIDEO DIALOG RETURN FALSE");
  return false;
}

bool SpecialOfferController::ShouldShowSpecialOfferRewardedVideoDialogBackupOffer() {
  const bool active = bckup_rv_offer && bckup_rv_offer->active;
  Cyan("SPECIAL OFFER----------- ShouldShowSpecialOfferRewardedVideoDialogBackupOffer: " + Bool(active));
  return Constants::show_backup_dialog_only_on_level_done && active;
}

// The offers are asked in order: non-watchers, standard pack, backup. While the pack has an
// activation without a shown dialog, its answer is final, so an inactive pack gives false without
// the backup being asked. Unlike the non-watchers question above, this one activates nothing.
bool SpecialOfferController::ShouldShowSpecialOfferDialogOnLevelDone() {
  const int activateOnLevel = s_offer_rv_non_watchers ? s_offer_rv_non_watchers->activateOnLevel : 0;
  Cyan("SPECIAL OFFER SHOULD SHOW SPECIAL OFFER DIALOG ON LEVEL DONE: " + std::to_string(activateOnLevel));
  if (NonWatchersCondition()) return true;
  if (Preferences::GetInt(kOfferDialogsShownKey) < Preferences::GetInt(kOffersActivatedKey)) return PackActive();
  if (Constants::show_backup_dialog_only_on_level_done) return bckup_rv_offer && bckup_rv_offer->active;
  Cyan("SPECIAL OFFER SHOULD SHOW SPECIAL OFFER DIALOG ON LEVEL DONE -> FALSE");
  return false;
}

std::string SpecialOfferController::GetDurationOfSpecialOffer(SpecialOfferType type) {
  if (type != SpecialOfferType::StandardPack) return "00:00:00";
  // Counts to the termination time held in memory, so set-up or an activation has to come first.
  // 59.5 seconds left are cut to 59 and read 00:00:59; a time already past reads 00:00:00.
  const double left = (timeOfTerminationSpecialOffer - DateTime::Now()).TotalSeconds();
  return economy_ui::Countdown(int64_t(std::trunc(left)));
}

ENGINE_REGISTER_ENUM(SpecialOfferController::SpecialOfferType,
                     {"StarterPack", SpecialOfferController::SpecialOfferType::StarterPack},
                     {"StandardPack", SpecialOfferController::SpecialOfferType::StandardPack},
                     {"NonWatchers", SpecialOfferController::SpecialOfferType::NonWatchers},
                     {"BckupOffer", SpecialOfferController::SpecialOfferType::BckupOffer})

ENGINE_REGISTER_ENUM(SpecialOfferController::SpecialOfferOrigin,
                     {"LevelDone", SpecialOfferController::SpecialOfferOrigin::LevelDone},
                     {"Shop", SpecialOfferController::SpecialOfferOrigin::Shop},
                     {"MainMenu", SpecialOfferController::SpecialOfferOrigin::MainMenu},
                     {"GamePlay", SpecialOfferController::SpecialOfferOrigin::GamePlay},
                     {"Default", SpecialOfferController::SpecialOfferOrigin::Default})

ENGINE_REGISTER_TYPE(SpecialOfferController) {
  // The three date-time fields are not in this list; set-up and activation fill them from the
  // preferences and the clock.
  t.Field("specialOfferOrigin", &SpecialOfferController::specialOfferOrigin);
  t.Field("standard_pack", &SpecialOfferController::standard_pack);
  t.Field("s_offer_rv_non_watchers", &SpecialOfferController::s_offer_rv_non_watchers);
  t.Field("bckup_rv_offer", &SpecialOfferController::bckup_rv_offer);
  t.Field("allowUpdate", &SpecialOfferController::allowUpdate);
  t.Method("SetUpSpecialOffer", &SpecialOfferController::SetUpSpecialOffer);
  t.Method("ActivateSpecialOffer", &SpecialOfferController::ActivateSpecialOffer);
  t.Method("ActivateStandardPack", &SpecialOfferController::ActivateStandardPack);
  t.Method("ActivateNonWatchers", &SpecialOfferController::ActivateNonWatchers);
  t.Method("ActivateBckupOffer", &SpecialOfferController::ActivateBckupOffer);
  t.Method("DeactivateNonWatchers", &SpecialOfferController::DeactivateNonWatchers);
  t.Method("DeactivateBckupOffer", &SpecialOfferController::DeactivateBckupOffer);
  t.Method("ZeroCoinsHints", &SpecialOfferController::ZeroCoinsHints);
  t.Method("DeactivateSpecialOffer", &SpecialOfferController::DeactivateSpecialOffer);
  t.Method("ShouldShowSpecialOfferDialog", &SpecialOfferController::ShouldShowSpecialOfferDialog);
  t.Method("ShouldShowSpecialOfferRewardedVideoDialogNonWatchers",
           &SpecialOfferController::ShouldShowSpecialOfferRewardedVideoDialogNonWatchers);
  t.Method("ShouldShowSpecialOfferRewardedVideoDialogBackupOffer",
           &SpecialOfferController::ShouldShowSpecialOfferRewardedVideoDialogBackupOffer);
  t.Method("ShouldShowSpecialOfferDialogOnLevelDone", &SpecialOfferController::ShouldShowSpecialOfferDialogOnLevelDone);
  t.Method("GetDurationOfSpecialOffer", &SpecialOfferController::GetDurationOfSpecialOffer);
}
