#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/registry.h"

// The dialog that offers rewards for watching one rewarded video.
class SpecialOfferRewardedVideoDialog : public engine::Component {
  ENGINE_TYPE(SpecialOfferRewardedVideoDialog, engine::Component)

 public:
  enum class SpecialOfferRewardedVideoType : int32_t {
    Non_watchers = 0,
    Backup_offer_Level_Done = 1,
    Backup_offer_GamePlay = 2,
  };

  // Which offer the dialog presents; whoever opens the dialog sets it first.
  static inline SpecialOfferRewardedVideoType rewardedVideoType = SpecialOfferRewardedVideoType::Non_watchers;
};
