/*
 * Runs the level-done dialog through its enable and disable callbacks. OnEnable dresses the
 * dialog, wires the buttons and starts two routines, one counting the reward up and one playing
 * the sound. The buttons only ask the UI manager to close the dialog or the ads manager for a
 * video; the work of closing is done in OnDisable, which restores the level caption, lets FinishUp
 * choose what comes next and then grants the bundle. The static levelDoneState must be set before
 * opening and hold until the grant, as both ends read it.
 */
#include "shell/level_done_dialog.h"

#include <string>

#include "economy/economy_manager.h"
#include "economy/rewardable_item.h"
#include "economy/offer_controller.h"
#include "economy/offer_rewarded_video_dialog.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "guidance/help_dialog.h"
#include "presentation/blur_renderer.h"
#include "presentation/sound_manager.h"
#include "services/ads_manager.h"
#include "shell/gameplay_screen.h"
#include "shell/level_manager.h"
#include "shell/level_order.h"
#include "shell/localize_me.h"
#include "shell/single_level.h"
#include "shell/ui_manager.h"

using engine::Debug;
using engine::Preferences;
using Economy::Rewards::RewardableItem;

namespace {

// Only the key's presence counts, so the value is a filler. An existing value is left alone, which
// lets this run at each opening and closing.
void StoreMarker(const char* key) {
  if (!Preferences::HasKey(key)) Preferences::SetString(key, "aaa");
}

template <class T>
void SetShown(const engine::Ref<T>& c, bool shown) {
  // Switches the whole object, not just the component; an unassigned reference is skipped, so a
  // layout may leave parts out.
  if (c) c->gameObject().SetActive(shown);
}

void RaiseShow(DialogIDs id) {
  if (UIManager* ui = UIManager::instance.get()) ui->showDialog.Invoke(id);
}

// The amount the dialog shows for a bundle: its first entry's.
int FirstAmount(const RewardableItem* bundle, const char* field) {
  if (!bundle || bundle->rewards.empty()) {
    Debug::LogWarning(std::string("LevelDoneDialog: ") + field + " has no reward; 0 is shown");
    return 0;
  }
  return bundle->rewards.front().amount;
}

int StartedLevelIndex() {
  const LevelOrder* order = LevelOrder::instance.get();
  // Zero-based, so without a level order the title falls back to level 1.
  return order ? order->startedLevelIndex : 0;
}

}  // namespace

// The latest dialog to wake takes over `instance`, which is why OnDestroy clears it only if it
// still points to this one.
void LevelDoneDialog::Awake() { instance = this; }

void LevelDoneDialog::OnDestroy() {
  if (instance == this) instance.reset();
}

RewardableItem* LevelDoneDialog::OutcomeReward() const {
  // Read again at closing, so the state must not change while the dialog is open, or the bundle
  // granted would differ from the amount shown.
  switch (levelDoneState) {
    case LevelDoneState::FirstTime: return rewardItem.get();
    case LevelDoneState::Skipped: return rewardItemSkipped.get();
    default: return nullptr;
  }
}

void LevelDoneDialog::OnEnable() {
  // The close event is raised only when the help dialog is really showing.
  if (HelpDialog* help = HelpDialog::instance.get())
    if (help->isActiveAndEnabled())
      if (UIManager* ui = UIManager::instance.get()) ui->closeDialog.Invoke(DialogIDs::HelpDialog);
  if (BlurRenderer* blur = BlurRenderer::instance.get()) blur->ShowBlur();

  SetShown(missOutBtn, false);
  SetShown(freeHintBtn, false);
  SetShown(continueBtn, true);
  // Both buttons get the close handler, although miss-out starts hidden. Passing `this` as the
  // owner lets RemoveButtonListeners take the handlers off again; without that, each reopening
  // would add another and one press would act several times.
  for (const engine::Ref<engine::Button>& b : {missOutBtn, continueBtn})
    if (b) b->onClick.AddListener([this] { PlayNextButtonClicked(); }, this);
  if (extrasBtn) extrasBtn->onClick.AddListener([this] { ExtraButtonClicked(); }, this);
  if (freeHintBtn) freeHintBtn->onClick.AddListener([this] { FreeHintBtnClicked(); }, this);

  LevelOrder* order = LevelOrder::instance.get();
  // Noted before the reset below, which would lose the caption. It applies only when a plain title
  // is used alone; with a rich title the level order keeps that title as its number text after
  // closing.
  tookCaption_ = order && levelDoneText && !levelDoneTextMeshPro;
  if (tookCaption_) captionAtOpening_ = order->levelText;
  if (levelDoneText) {
    if (order) order->levelText.reset();
    const std::string number = std::to_string(StartedLevelIndex() + 1);
    // A title with a text binding gets the number put into its own localized sentence. The English
    // wording is the fallback when nothing could be filled: index 0 gives "Level 1 Won!".
    if (!LocalizeMe::FillFirstCode(levelDoneText->gameObject(), number)) levelDoneText->SetText("Level " + number + " Won!");
  }
  if (levelDoneTextMeshPro) {
    if (order) order->levelText = levelDoneTextMeshPro;
    SetShown(levelDoneTextMeshPro, true);
  }

  SetShown(rewardDoubledTextMeshPro, false);
  SetShown(levelScoreTextMeshPro, false);
  SetShown(youAreBetterThenTextMeshPro, false);

  // `reward` serves the display only. Without a reward text it is not worked out, yet the bundle
  // is still granted at closing.
  if (rewardTextMeshPro) {
    switch (levelDoneState) {
      case LevelDoneState::FirstTime: reward = FirstAmount(rewardItem.get(), "rewardItem"); break;
      case LevelDoneState::Skipped: reward = FirstAmount(rewardItemSkipped.get(), "rewardItemSkipped"); break;
      default: reward = 0; break;
    }
    rewardTextMeshPro->SetText("");
    // A count-up still running would write its own numbers into the same text.
    StopRoutine(countUpRoutine);
    countUpRoutine = StartRoutine(CountUp(reward, kCountUpDelay));
  }

  StoreMarker(kOpenedMarker);
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->ActivateSpecialOfferButton(false);
  // The state goes in by value, so the sound fits this opening even though it plays later.
  StartRoutine(PlayOutcomeSound(levelDoneState));
}

void LevelDoneDialog::OnDisable() {
  StoreMarker(kClosedMarker);
  StopRoutine(countUpRoutine);
  // A caption unhooked by the plain title is hooked back before the next level is loaded, which
  // writes its number there (the rich title, hooked in its place, takes it instead).
  if (LevelOrder* order = LevelOrder::instance.get(); order && tookCaption_ && !order->levelText)
    order->levelText = captionAtOpening_;
  tookCaption_ = false;
  captionAtOpening_.reset();
  // At quit there is no next level to go on to; the reward below is still granted.
  if (!engine::Engine::get().isQuitting()) FinishUp();
  // Grants the bundle itself, not the number counted so far, so closing early costs the player
  // nothing. A repeated completion has no bundle.
  if (RewardableItem* bundle = OutcomeReward())
    if (Economy::EconomyManager* economy = Economy::EconomyManager::instance.get()) economy->RewardItem(bundle);
  reward = 0;
  CancelInvoke();
  RemoveButtonListeners();
}

void LevelDoneDialog::RemoveButtonListeners() {
  for (const engine::Ref<engine::Button>& b : {extrasBtn, freeHintBtn, missOutBtn, continueBtn})
    if (b) b->onClick.RemoveListeners(this);
}

engine::Routine LevelDoneDialog::CountUp(int target, float delay) {
  // Waits on real time, so a paused game does not hold the count. For 50 coins it takes about 0.95
  // + 50 × 0.03 = 2.45 seconds.
  co_await engine::WaitForSecondsRealtime(delay);
  int shown = 0;
  while (shown < target) {
    ++shown;
    co_await engine::WaitForSecondsRealtime(kCountUpStep);
    // Tested after every wait, as the text may have gone in the meantime.
    if (rewardTextMeshPro) rewardTextMeshPro->SetText(std::to_string(shown));
  }
  // For a target of 0 the loop is skipped and this is the only write, so "0" appears after the
  // delay.
  if (rewardTextMeshPro) rewardTextMeshPro->SetText(std::to_string(target));
}

engine::Routine LevelDoneDialog::PlayOutcomeSound(LevelDoneState state) {
  // Game time, unlike the count-up: at time scale 0 the sound waits until the game runs again. The
  // sound manager is looked up after the wait, not before.
  co_await engine::WaitForSeconds(kSoundDelay);
  SoundManager* sounds = SoundManager::instance.get();
  if (!sounds) co_return;
  switch (state) {
    case LevelDoneState::FirstTime: sounds->PlaySound(SoundItem::Level_Won); break;
    case LevelDoneState::Skipped: sounds->PlaySound(SoundItem::Level_Skipped); break;
    case LevelDoneState::NthTime: sounds->PlaySound(SoundItem::Level_Won_Again); break;
  }
}

void LevelDoneDialog::PlayNextButtonClicked() {
  if (UIManager* ui = UIManager::instance.get()) ui->closeDialog.Invoke(DialogIDs::LevelDone);
}

void LevelDoneDialog::ExtraButtonClicked() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->PlayVideoForItem(nullptr, AdPlacementSettings::Location::LevelEnd);
}

void LevelDoneDialog::RewardedInterstitialReward() {
  Economy::EconomyManager* economy = Economy::EconomyManager::instance.get();
  if (economy && rewardedInterstitialreward) economy->RewardItem(rewardedInterstitialreward.get());
}

bool LevelDoneDialog::CheckIfTutorialJustFinished() const {
  const LevelManager* loader = LevelManager::instance.get();
  // Looks at the level the loader holds now, so it must be asked before the next level is loaded.
  return loader && loader->singleLevel && loader->singleLevel->levelName == kTutorialLevel;
}

bool LevelDoneDialog::CheckIfPayingSpecialOffer() const {
  SpecialOfferController* offers = SpecialOfferController::instance.get();
  return offers && offers->ShouldShowSpecialOfferDialog();
}

bool LevelDoneDialog::CheckIfRVSpecialOfferNonWatchers() const {
  SpecialOfferController* offers = SpecialOfferController::instance.get();
  return offers && offers->ShouldShowSpecialOfferRewardedVideoDialogNonWatchers();
}

// Indexes 0 to 3 pass, and so does a missing level order, which reads as index 0.
bool LevelDoneDialog::CheckIfTutorialLevel() const { return StartedLevelIndex() < 4; }

void LevelDoneDialog::FinishUp() {
  // The first match wins, so one closing raises at most one follow-up. The tutorial comes before
  // the paying offer, and that before the video offer. In these three branches the level order is
  // not told to go on.
  if (CheckIfTutorialJustFinished()) {
    StoreMarker(kTutorialCompletedKey);
    RaiseShow(DialogIDs::TutorialCompleteDialog);
  } else if (CheckIfPayingSpecialOffer()) {
    // The check above is true only with a controller present, so `instance` can be used directly.
    // The origin is set before the show event so that the dialog can find it when it opens.
    SpecialOfferController::instance->specialOfferOrigin = SpecialOfferController::SpecialOfferOrigin::LevelDone;
    RaiseShow(DialogIDs::SpecialOfferDialog);
  } else if (CheckIfRVSpecialOfferNonWatchers()) {
    SpecialOfferController::instance->specialOfferOrigin = SpecialOfferController::SpecialOfferOrigin::LevelDone;
    SpecialOfferRewardedVideoDialog::rewardedVideoType =
        SpecialOfferRewardedVideoDialog::SpecialOfferRewardedVideoType::Non_watchers;
    RaiseShow(DialogIDs::SpecialOfferRewardedVideo);
  } else if (LevelOrder* order = LevelOrder::instance.get()) {
    order->LevelCompletedDialogClosed();
  } else {
    Debug::LogError("LevelDoneDialog: no level order to go on to the next level");
  }
}

// Makes the outcome's names available at run time; the tests use them to label their cases.
ENGINE_REGISTER_ENUM(LevelDoneDialog::LevelDoneState, {"FirstTime", LevelDoneDialog::LevelDoneState::FirstTime},
                     {"Skipped", LevelDoneDialog::LevelDoneState::Skipped},
                     {"NthTime", LevelDoneDialog::LevelDoneState::NthTime})

ENGINE_REGISTER_TYPE(LevelDoneDialog) {
  // Static members and the count-up handle are not listed, so the outcome cannot be set through
  // these fields.
  t.Field("levelDoneText", &LevelDoneDialog::levelDoneText);
  t.Field("levelDoneTextMeshPro", &LevelDoneDialog::levelDoneTextMeshPro);
  t.Field("rewardDoubledTextMeshPro", &LevelDoneDialog::rewardDoubledTextMeshPro);
  t.Field("missOutBtn", &LevelDoneDialog::missOutBtn);
  t.Field("continueBtn", &LevelDoneDialog::continueBtn);
  t.Field("extrasBtn", &LevelDoneDialog::extrasBtn);
  t.Field("freeHintBtn", &LevelDoneDialog::freeHintBtn);
  t.Field("levelScoreTextMeshPro", &LevelDoneDialog::levelScoreTextMeshPro);
  t.Field("youAreBetterThenTextMeshPro", &LevelDoneDialog::youAreBetterThenTextMeshPro);
  t.Field("rewardTextMeshPro", &LevelDoneDialog::rewardTextMeshPro);
  t.Field("rewardItem", &LevelDoneDialog::rewardItem);
  t.Field("rewardItemSkipped", &LevelDoneDialog::rewardItemSkipped);
  t.Field("rewardedInterstitialreward", &LevelDoneDialog::rewardedInterstitialreward);
  t.Field("reward", &LevelDoneDialog::reward);
  t.Method("PlayNextButtonClicked", &LevelDoneDialog::PlayNextButtonClicked);
  t.Method("ExtraButtonClicked", &LevelDoneDialog::ExtraButtonClicked);
  t.Method("FreeHintBtnClicked", &LevelDoneDialog::FreeHintBtnClicked);
  t.Method("DoubleReward", &LevelDoneDialog::DoubleReward);
  t.Method("FreeHintReward", &LevelDoneDialog::FreeHintReward);
  t.Method("CheckAds", &LevelDoneDialog::CheckAds);
  t.Method("ShowInterstitial", &LevelDoneDialog::ShowInterstitial);
  t.Method("RewardedInterstitialReward", &LevelDoneDialog::RewardedInterstitialReward);
  t.Method("CheckIfTutorialJustFinished", &LevelDoneDialog::CheckIfTutorialJustFinished);
  t.Method("CheckIfPayingSpecialOffer", &LevelDoneDialog::CheckIfPayingSpecialOffer);
  t.Method("CheckIfRVSpecialOfferNonWatchers", &LevelDoneDialog::CheckIfRVSpecialOfferNonWatchers);
  t.Method("CheckIfRVSpecialOfferBckupOffer", &LevelDoneDialog::CheckIfRVSpecialOfferBckupOffer);
  t.Method("CheckIfTutorialLevel", &LevelDoneDialog::CheckIfTutorialLevel);
  t.Method("FinishUp", &LevelDoneDialog::FinishUp);
}
