#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace Economy::Rewards {
class RewardableItem;
}

// The level-done dialog, on the dialog's content: it names the level won, counts the level's
// coin reward up, plays the win, skip or replay sound, and when it closes decides what follows
// (the tutorial-complete dialog, a special offer, a rewarded-video offer, or straight on to the
// next level) and only then grants the reward.
class LevelDoneDialog : public engine::Component {
  ENGINE_TYPE(LevelDoneDialog, engine::Component)

 public:
  enum class LevelDoneState : int32_t {
    // Completed for the first time (a skipped level completed on a replay included).
    FirstTime = 0,
    Skipped = 1,
    // Completed again.
    NthTime = 2,
  };

  static constexpr const char* kOpenedMarker = "ftu1_step_10_lvl1_win_dialog_imp";
  static constexpr const char* kClosedMarker = "ftu1_step_11_lvl1_win_dial_cl";
  static constexpr const char* kTutorialCompletedKey = "TutorialCompleted";
  static constexpr const char* kTutorialLevel = "Office_T04_01";
  // Real-time seconds before the count-up starts, and between two of its steps.
  static constexpr float kCountUpDelay = 0.95f;
  static constexpr float kCountUpStep = 0.03f;
  // Game-time seconds before the outcome sound.
  static constexpr float kSoundDelay = 0.4f;

  // Set when the component wakes.
  static inline engine::Ref<LevelDoneDialog> instance;
  engine::Ref<engine::Text> levelDoneText;
  // While the dialog is open it is the level order's level-number text.
  engine::Ref<engine::RichText> levelDoneTextMeshPro;
  engine::Ref<engine::RichText> rewardDoubledTextMeshPro;
  engine::Ref<engine::Button> missOutBtn;
  engine::Ref<engine::Button> continueBtn;
  engine::Ref<engine::Button> extrasBtn;
  engine::Ref<engine::Button> freeHintBtn;
  engine::Ref<engine::RichText> levelScoreTextMeshPro;
  engine::Ref<engine::RichText> youAreBetterThenTextMeshPro;
  // The counted-up reward.
  engine::Ref<engine::RichText> rewardTextMeshPro;
  // The rewards of a first completion and of a skip; the first entry's amount is shown.
  engine::Ref<Economy::Rewards::RewardableItem> rewardItem;
  engine::Ref<Economy::Rewards::RewardableItem> rewardItemSkipped;
  engine::Ref<Economy::Rewards::RewardableItem> rewardedInterstitialreward;
  // The outcome of the level just ended; set by the level asset before the dialog opens.
  static inline LevelDoneState levelDoneState = LevelDoneState::FirstTime;
  // The amount shown for this opening (0 for a repeated completion).
  int32_t reward = 0;
  engine::RoutineHandle countUpRoutine;

  void Awake() override;
  // The dialog opens.
  void OnEnable() override;
  // The dialog closes.
  void OnDisable() override;
  void OnDestroy() override;

  // The miss-out and continue buttons: closes the dialog.
  void PlayNextButtonClicked();
  // A rewarded video at the level end, for no item.
  void ExtraButtonClicked();
  void FreeHintBtnClicked() {}
  // Called by the ads when a level-end video was watched; the extras video grants nothing.
  void DoubleReward() {}
  void FreeHintReward() {}
  void CheckAds() {}
  void ShowInterstitial() {}
  // Called by the ads when a rewarded interstitial was watched.
  void RewardedInterstitialReward();

  // ---- the tests of the close road ----
  // The level just ended is the tutorial level (replays included).
  bool CheckIfTutorialJustFinished() const;
  bool CheckIfPayingSpecialOffer() const;
  bool CheckIfRVSpecialOfferNonWatchers() const;
  bool CheckIfRVSpecialOfferBckupOffer() const { return false; }
  // The started level is one of the first four of the play list.
  bool CheckIfTutorialLevel() const;
  // What follows the dialog: a follow-up dialog when one is due, else the next level at once.
  void FinishUp();

 private:
  engine::Routine CountUp(int target, float delay);
  engine::Routine PlayOutcomeSound(LevelDoneState state);
  // The bundle of the outcome, or none for a repeated completion.
  Economy::Rewards::RewardableItem* OutcomeReward() const;
  void RemoveButtonListeners();

  // The level order's level-number text when the plain title unhooked it, given back when the
  // dialog closes so that the next level's number reaches the screen that shows it.
  engine::Ref<engine::RichText> captionAtOpening_;
  bool tookCaption_ = false;
};
