#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "economy/offer_item.h"
#include "economy/rewardable_item.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rich_text.h"

// The dialog that offers rewards for watching one rewarded video: the non-watchers offer or the
// backup offer, with a description built from localized templates.
class SpecialOfferRewardedVideoDialog : public engine::Component {
  ENGINE_TYPE(SpecialOfferRewardedVideoDialog, engine::Component)

 public:
  enum class SpecialOfferRewardedVideoType : int32_t {
    Non_watchers = 0,
    Backup_offer_Level_Done = 1,
    Backup_offer_GamePlay = 2,
  };

  engine::Ref<engine::RichText> coinsReward;
  engine::Ref<engine::RichText> hintsReward;
  engine::Ref<engine::RichText> skipsReward;
  // The reward tiles, shown for the kinds the offer holds.
  engine::Ref<engine::SceneObject> coinsRewardHolder;
  engine::Ref<engine::SceneObject> hintsRewardHolder;
  engine::Ref<engine::SceneObject> skipsRewardHolder;
  // One-reward descriptions; each localized template holds "[x]" where the amount goes.
  engine::Ref<engine::RichText> textRewardCoins;
  engine::Ref<engine::RichText> textRewardHints;
  engine::Ref<engine::RichText> textRewardSkips;
  // The description of two or more rewards: a prefix, "[x] " and the coins words up to the first
  // "#", the hints words up to the last "#", then the skips words.
  engine::Ref<engine::RichText> textMultipleRewards;

  // Which offer the dialog presents; whoever opens the dialog sets it first.
  static inline SpecialOfferRewardedVideoType rewardedVideoType = SpecialOfferRewardedVideoType::Non_watchers;

  void OnEnable() override;
  // Closing clears the presented offer's active flag.
  void OnDisable() override;

  // The tiles of the presented offer's rewards.
  void SetupDialog();
  // The description of an offer of exactly one reward.
  void LocalizedDescriptionText();
  // The description of an offer of two or more rewards.
  void LocalizedDescriptionTextMultipleRewards();
  // The combined description; a template without "[x]" or "#" comes back unchanged (logged).
  std::string GetMultipleRewardsText(const std::vector<Economy::Rewards::RewardableItem::OneReward>& rewards);
  void WatchVideoButtonClicked();
  void CancelButtonClick();
  // The back key.
  void BackButton();
  // Leads on by the presented offer.
  void CloseDialog();

 private:
  // The presented offer, or null.
  static Economy::Items::SpecialOfferItem* PresentedOffer();

  engine::ListenerId backListener_ = 0;
};
