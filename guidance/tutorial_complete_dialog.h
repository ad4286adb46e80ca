#pragma once

#include "economy/rewardable_item.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/rich_text.h"

class GameDetails;

// The screen after the last tutorial level: it shows the tutorial reward, and continuing grants
// it and leads on to the next level.
class TutorialCompleteDialog : public engine::Component {
  ENGINE_TYPE(TutorialCompleteDialog, engine::Component)

 public:
  // At least one reward; the first one's amount is shown.
  engine::Ref<Economy::Rewards::RewardableItem> tutorialReward;
  engine::Ref<GameDetails> gameDetails;
  engine::Ref<engine::RichText> reward_amount;

  // Closes the level-done screen, listens to the back key and shows the reward's amount.
  void OnEnable() override;
  void OnDisable() override;

  // Asks for a rating the first time, closes, moves on to the next level and grants the reward.
  void ContinueButtonClicked();
  void EscapeButton() { ContinueButtonClicked(); }

 private:
  engine::ListenerId backListener_ = 0;
};
