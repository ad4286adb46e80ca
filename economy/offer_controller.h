#pragma once

#include <cstdint>
#include <string>

#include "economy/offer_item.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/platform/date_time.h"

// The special offers: the standard pack (sold for coins when the player runs out of hints), the
// rewarded-video offer for players who never watched a video, and the backup video offer after
// the pack is turned down. Keeps the pack's activation, expiry and cool-off in the preferences,
// expires it on every frame once set up, and remembers where the offer dialog was last opened
// from.
class SpecialOfferController : public engine::Component {
  ENGINE_TYPE(SpecialOfferController, engine::Component)

 public:
  enum class SpecialOfferType : int32_t {
    StarterPack = 0,
    StandardPack = 1,
    NonWatchers = 2,
    BckupOffer = 3,
  };
  enum class SpecialOfferOrigin : int32_t {
    LevelDone = 0,
    Shop = 1,
    MainMenu = 2,
    GamePlay = 3,
    Default = 4,
  };

  static constexpr const char* kActivationTimeKey = "activationTimeSpecialOffer";
  static constexpr const char* kCoolOffTimeKey = "SpecialOfferCoolOffTime";
  static constexpr const char* kOffersActivatedKey = "totalSpecialOffersActivated";
  static constexpr const char* kOfferDialogsShownKey = "totalSpecialOfferDialogsShown";
  static constexpr const char* kVideosWatchedKey = "total_videos_watched";
  static constexpr const char* kRewardedVideosWatchedKey = "rewarded_videos_watched";
  static constexpr const char* kNonWatchersActivationKey = "timeOfActivationSO_rv_non_w";
  static constexpr const char* kDeactivatedKey = "DeactivateSpecialOffer";
  static constexpr const char* kStandardPackId = "special_offer_3900_coins";

  static inline engine::Ref<SpecialOfferController> instance;

  SpecialOfferOrigin specialOfferOrigin = SpecialOfferOrigin::Default;
  engine::DateTime timeOfActivationSpecialOffer;
  // Activation + the pack's duration.
  engine::DateTime timeOfTerminationSpecialOffer;
  // End of the cool-off: termination + the pack's hours of rest.
  engine::DateTime forbiddenSpecialOfferUntil;
  // The paying pack; its id must be kStandardPackId.
  engine::Ref<Economy::Items::SpecialOfferItem> standard_pack;
  engine::Ref<Economy::Items::SpecialOfferItem> s_offer_rv_non_watchers;
  engine::Ref<Economy::Items::SpecialOfferItem> bckup_rv_offer;
  // Set-up has run: the every-frame expiry is on.
  bool allowUpdate = false;

  void Awake() override;
  // Expires the standard pack once its time is over.
  void Update() override;
  void OnDestroy() override;

  // Restores the offers' states once per launch (the services start-up).
  virtual void SetUpSpecialOffer();
  // StarterPack names no offer here and does nothing.
  void ActivateSpecialOffer(SpecialOfferType sot);
  // Activates the pack unless it is on, cooling off, used up or the level is too low (each
  // refusal logs its step).
  void ActivateStandardPack();
  // Once per install: stores the activation time and makes the offer active.
  void ActivateNonWatchers();
  // Active only for a player who never watched a rewarded video.
  void ActivateBckupOffer();
  void DeactivateNonWatchers();
  void DeactivateBckupOffer();
  // The wallet holds no hint and too few coins for one.
  virtual void ZeroCoinsHints();
  // The standard pack was bought or ran out: it goes off for good (its marker is stored) and the
  // gameplay screen hides its offer button. Another item changes nothing.
  void DeactivateSpecialOffer(Economy::Items::PurchasableItem* item);

  // The offer dialog is due: it was shown fewer times than the standard pack was activated, and
  // the pack is active.
  bool ShouldShowSpecialOfferDialog();
  // The rewarded-video offer for players who never watched a video is due; a true answer
  // activates it.
  virtual bool ShouldShowSpecialOfferRewardedVideoDialogNonWatchers();
  bool ShouldShowSpecialOfferRewardedVideoDialogBackupOffer();
  bool ShouldShowSpecialOfferDialogOnLevelDone();
  // The time left of the standard pack as "HH:MM:SS"; "00:00:00" once over and for other types.
  std::string GetDurationOfSpecialOffer(SpecialOfferType type);

 private:
  bool NonWatchersCondition() const;
  bool PackActive() const { return standard_pack && standard_pack->active; }
};
