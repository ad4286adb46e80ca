#pragma once

#include <cstdint>

#include "economy/offer_item.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// The special offers: the standard pack and the rewarded-video offer for players who never
// watched a video, and where the offer dialog was last opened from.
class SpecialOfferController : public engine::Component {
  ENGINE_TYPE(SpecialOfferController, engine::Component)

 public:
  enum class SpecialOfferOrigin : int32_t {
    LevelDone = 0,
    Shop = 1,
    MainMenu = 2,
    GamePlay = 3,
    Default = 4,
  };

  static constexpr const char* kOffersActivatedKey = "totalSpecialOffersActivated";
  static constexpr const char* kOfferDialogsShownKey = "totalSpecialOfferDialogsShown";
  static constexpr const char* kVideosWatchedKey = "total_videos_watched";
  static constexpr const char* kNonWatchersActivationKey = "timeOfActivationSO_rv_non_w";
  static constexpr const char* kDeactivatedKey = "DeactivateSpecialOffer";
  static constexpr const char* kStandardPackId = "special_offer_3900_coins";

  static inline engine::Ref<SpecialOfferController> instance;

  SpecialOfferOrigin specialOfferOrigin = SpecialOfferOrigin::Default;
  engine::Ref<Economy::Items::SpecialOfferItem> standard_pack;
  engine::Ref<Economy::Items::SpecialOfferItem> s_offer_rv_non_watchers;
  engine::Ref<Economy::Items::SpecialOfferItem> bckup_rv_offer;

  void Awake() override;
  void OnDestroy() override;

  // The offer dialog is due: it was shown fewer times than the standard pack was activated, and
  // the pack is active.
  bool ShouldShowSpecialOfferDialog();
  // The rewarded-video offer for players who never watched a video is due; a true answer
  // activates it.
  virtual bool ShouldShowSpecialOfferRewardedVideoDialogNonWatchers();
  // Once per install: stores the activation time and makes the offer active.
  void ActivateNonWatchers();
  // Restores the offers' states once per launch (the services start-up).
  virtual void SetUpSpecialOffer() {}
  // The wallet holds no hint and too few coins for one.
  virtual void ZeroCoinsHints() {}
  // The standard pack was bought or ran out: it goes off for good (its marker is stored) and the
  // gameplay screen hides its offer button. Another item changes nothing.
  void DeactivateSpecialOffer(Economy::Items::PurchasableItem* item);

 private:
  bool NonWatchersCondition() const;
};
