#include "economy/offer_controller.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "shell/gameplay_screen.h"

namespace {

std::string Bool(bool b) { return b ? "True" : "False"; }

// A date-time as stored: the 64-bit packed form (ticks of 100 ns since 0001-01-01 in the low 62
// bits, the kind "universal" in the top two) as decimal text.
std::string PackedNow() {
  constexpr int64_t kTicksTo1970 = 621355968000000000;
  constexpr int64_t kKindUtc = int64_t(1) << 62;
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100 + kTicksTo1970;
  return std::to_string(ticks | kKindUtc);
}

}  // namespace

void SpecialOfferController::Awake() { instance = this; }

void SpecialOfferController::OnDestroy() {
  if (instance == this) instance.reset();
}

bool SpecialOfferController::ShouldShowSpecialOfferDialog() {
  engine::Debug::Log("<color=cyan>SPECIAL OFFER SHOULD SHOW SPECIAL OFFER DIALOG</color>");
  if (engine::Preferences::GetInt(kOfferDialogsShownKey) < engine::Preferences::GetInt(kOffersActivatedKey)) {
    const bool active = standard_pack && standard_pack->active;
    engine::Debug::Log("<color=cyan>SPECIAL OFFER SHOULD SHOW SPECIAL OFFER DIALOG RETURN : " + Bool(active) + "</color>");
    return active;
  }
  engine::Debug::Log("<color=cyan>SPECIAL OFFER SHOULD SHOW SPECIAL OFFER DIALOG RETURN : FALSE</color>");
  return false;
}

bool SpecialOfferController::NonWatchersCondition() const {
  if (!s_offer_rv_non_watchers) return false;
  if (engine::Preferences::GetInt(kVideosWatchedKey) != 0) return false;
  if (engine::Preferences::HasKey(kNonWatchersActivationKey)) return false;
  // The offer asks for a rewarded video that is ready to show; no ad network is part of this
  // build, so none ever is (and the level threshold is never reached).
  return false;
}

bool SpecialOfferController::ShouldShowSpecialOfferRewardedVideoDialogNonWatchers() {
  const int activateOnLevel = s_offer_rv_non_watchers ? s_offer_rv_non_watchers->activateOnLevel : 0;
  engine::Debug::Log("<color=cyan>SPECIAL OFFER SHOULD SHOW SPECIAL OFFER REWARDED VIDEO DIALOG: " +
                     std::to_string(activateOnLevel) + "</color>");
  if (NonWatchersCondition()) {
    engine::Debug::Log("<color=cyan>SPECIAL OFFER SHOULD SHOW SPECIAL OFFER REWARDED VIDEO DIALOG RETURN TRUE</color>");
    ActivateNonWatchers();
    return true;
  }
  engine::Debug::Log("<color=cyan>SPECIAL OFFER SHOULD SHOW SPECIAL OFFER REWARDED VIDEO DIALOG RETURN FALSE</color>");
  return false;
}

void SpecialOfferController::ActivateNonWatchers() {
  engine::Debug::Log("<color=cyan>SPECIAL OFFER----------- ACTIVATE NON WATCHERS-----------</color>");
  if (!s_offer_rv_non_watchers || s_offer_rv_non_watchers->active ||
      engine::Preferences::HasKey(kNonWatchersActivationKey))
    return;
  engine::Preferences::SetString(kNonWatchersActivationKey, PackedNow());
  s_offer_rv_non_watchers->active = true;
}

void SpecialOfferController::DeactivateSpecialOffer(Economy::Items::PurchasableItem* item) {
  if (!item) return;
  engine::Debug::Log("<color=cyan>SPECIAL OFFER DEACTIVATE SPECIAL OFFER : " + item->remoteConfigId + "</color>");
  if (item->remoteConfigId != kStandardPackId) return;
  engine::Preferences::SetString(kDeactivatedKey, "asa");
  if (standard_pack) standard_pack->active = false;
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->ActivateSpecialOfferButton(false);
}

ENGINE_REGISTER_ENUM(SpecialOfferController::SpecialOfferOrigin,
                     {"LevelDone", SpecialOfferController::SpecialOfferOrigin::LevelDone},
                     {"Shop", SpecialOfferController::SpecialOfferOrigin::Shop},
                     {"MainMenu", SpecialOfferController::SpecialOfferOrigin::MainMenu},
                     {"GamePlay", SpecialOfferController::SpecialOfferOrigin::GamePlay},
                     {"Default", SpecialOfferController::SpecialOfferOrigin::Default})

ENGINE_REGISTER_TYPE(SpecialOfferController) {
  t.Field("specialOfferOrigin", &SpecialOfferController::specialOfferOrigin);
  t.Field("standard_pack", &SpecialOfferController::standard_pack);
  t.Field("s_offer_rv_non_watchers", &SpecialOfferController::s_offer_rv_non_watchers);
  t.Field("bckup_rv_offer", &SpecialOfferController::bckup_rv_offer);
  t.Method("ShouldShowSpecialOfferDialog", &SpecialOfferController::ShouldShowSpecialOfferDialog);
  t.Method("ShouldShowSpecialOfferRewardedVideoDialogNonWatchers",
           &SpecialOfferController::ShouldShowSpecialOfferRewardedVideoDialogNonWatchers);
  t.Method("ActivateNonWatchers", &SpecialOfferController::ActivateNonWatchers);
  t.Method("SetUpSpecialOffer", &SpecialOfferController::SetUpSpecialOffer);
  t.Method("ZeroCoinsHints", &SpecialOfferController::ZeroCoinsHints);
  t.Method("DeactivateSpecialOffer", &SpecialOfferController::DeactivateSpecialOffer);
}
