#include "shell/level_done_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/economy_manager.h"
#include "economy/offer_controller.h"
#include "economy/offer_rewarded_video_dialog.h"
#include "engine/core/time.h"
#include "guidance/help_dialog.h"
#include "level/reactions/reaction_controller.h"
#include "presentation/blur_renderer.h"
#include "presentation/sound_manager.h"
#include "services/ads_manager.h"
#include "shell/gameplay_screen.h"
#include "shell/level_manager.h"
#include "shell/level_order.h"
#include "shell/localize_me.h"
#include "shell/open_dialog_level_done_sound.h"
#include "shell/scriptable_text.h"
#include "shell/shell_test_fixture.h"

namespace shell_testing {
namespace {

using Economy::EconomyManager;
using Economy::Rewards::RewardableItem;
using engine::Preferences;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Done = LevelDoneDialog::LevelDoneState;

// Keeps the ids in the order they were asked for, so a test can check both which sounds came and
// when.
class RecordingFanfare : public SoundManager {
 public:
  std::vector<SoundItem> played;
  void PlaySound(SoundItem id) override { played.push_back(id); }
};

// Counts the requests instead of blurring, so one opening can be seen to ask exactly once.
class RecordingBlurOverRoom : public BlurRenderer {
 public:
  int shown = 0;
  void ShowBlur() override { ++shown; }
};

// Writes each request down as text, such as "no item at LevelEnd", and starts no video.
class RecordingAds : public AdsManager {
 public:
  std::vector<std::string> calls;
  void PlayVideoForItem(engine::Asset* item, AdPlacementSettings::Location location) override {
    calls.push_back(std::string(item ? "item" : "no item") + " at " + engine::EnumName(location));
  }
};

// An offer controller whose rewarded-video offer for non-watchers can be made due.
class DueOffers : public SpecialOfferController {
 public:
  bool nonWatchersDue = false;
  // Only the video offer is overridden. The paying offer keeps its own rule, and the test steers
  // it through the pack and a preference.
  bool ShouldShowSpecialOfferRewardedVideoDialogNonWatchers() override { return nonWatchersDue; }
};

// A single entry keeps the amount shown, which is the first entry's, equal to the amount granted.
void SetCoins(RewardableItem& bundle, int amount) {
  RewardableItem::OneReward r;
  r.itemType = RewardableItem::OneReward::ItemType::Coins;
  r.amount = amount;
  bundle.rewards = {r};
}

// The hub, the level order over three levels on a loader without holders (a load succeeds at
// once), the wallet, the sound manager, the blur, and the level-done screen whose content holds
// the dialog with its texts and buttons. First completions pay 50 coins, skips 20.
class LevelDoneTest : public ShellFixture {
 protected:
  // The dialog's references are filled while its screen is still closed, so the first opening
  // finds them in place. The doubled-reward text, the free-hint button and the comparison text
  // stay empty, so each opening also passes through the branches for missing parts.
  LevelDoneTest() {
    Hub();
    reactions = CreateWith<ReactionController>("Reactions");
    loader = CreateWith<LevelManager>("Loader");
    order = OrderOver(loader, {"Office_01_01", "Office_01_02", "Office_01_03"});
    wallet.coinsBalance = 100;
    economy = CreateWith<EconomyManager>("Economy");
    economy->inventory = &wallet;
    // Runs when the inventory is refreshed and notes which level the loader holds at that moment.
    // This is how the tests see whether the reward came before or after the next level's load.
    EconomyManager::refreshInventory.AddListener([this, l = engine::Ref<LevelManager>(loader)] {
      dialogEvents.push_back("reward, " + (l && l->singleLevel ? l->singleLevel->levelName : "<none>") + " loading");
    }, economy);
    sounds = CreateWith<RecordingFanfare>("Sounds");
    blur = CreateWith<RecordingBlurOverRoom>("Blur");

    screen = Screen(DialogIDs::LevelDone);
    // The screen's own sounds are off, so they cannot mix into the recorded list.
    screen->playOpenSound = screen->playCloseSound = false;
    content = &screen->gameObject().transform().GetChild(0)->GetChild(0)->gameObject();
    dialog = content->AddComponent<LevelDoneDialog>();
    // The dialog's code does not play Level_Won_V1; the tests expect that sound at opening with
    // this component on the content.
    content->AddComponent<OpenDialogLevelDoneSound>();
    title = CreateWith<engine::Text>("Title", content);
    levelNumber = CreateWith<engine::RichText>("Level number", content);
    rewardText = CreateWith<engine::RichText>("Reward", content);
    score = CreateWith<engine::RichText>("Score", content);
    continueButton = CreateWith<engine::Button>("Continue", content);
    missOut = CreateWith<engine::Button>("Miss out", content);
    extras = CreateWith<engine::Button>("Extras", content);
    // Hidden beforehand, so that finding it active later proves the dialog showed it.
    continueButton->gameObject().SetActive(false);
    SetCoins(first, 50);
    SetCoins(skipped, 20);
    dialog->levelDoneText = title;
    dialog->levelDoneTextMeshPro = levelNumber;
    dialog->rewardTextMeshPro = rewardText;
    dialog->levelScoreTextMeshPro = score;
    dialog->continueBtn = continueButton;
    dialog->missOutBtn = missOut;
    dialog->extrasBtn = extras;
    dialog->rewardItem = &first;
    dialog->rewardItemSkipped = &skipped;
    Step();
    RunFor(1.1);  // the first level is wired
    order->isActiveLevelPlaying = true;  // the frontier level is being played
    // Drops the events of the setup, so a test starts with an empty list.
    TakeDialogEvents();
  }
  // The time scale is shared by the whole engine; putting it back protects the next test if one
  // stops while it is 0.
  ~LevelDoneTest() override { engine::Time::SetTimeScale(1); }

  // The level order's current level ends with `reaction`; the dialog opens.
  void End(const char* reaction) { reactions->InvokeReaction(reaction, ReactionObject::CompletionType::Normal); }
  // Sets the outcome directly, without finishing a level, so any outcome can be tried at any time.
  // The state has to be set first, as opening reads it.
  void Open(Done state) {
    LevelDoneDialog::levelDoneState = state;
    ui->showDialog.Invoke(DialogIDs::LevelDone);
  }

  ReactionController* reactions = nullptr;
  LevelManager* loader = nullptr;
  LevelOrder* order = nullptr;
  Economy::Inventory::UserInventory wallet;
  EconomyManager* economy = nullptr;
  RecordingFanfare* sounds = nullptr;
  RecordingBlurOverRoom* blur = nullptr;
  DialogInstance* screen = nullptr;
  engine::SceneObject* content = nullptr;
  LevelDoneDialog* dialog = nullptr;
  engine::Text* title = nullptr;
  engine::RichText* levelNumber = nullptr;
  engine::RichText* rewardText = nullptr;
  engine::RichText* score = nullptr;
  engine::Button* continueButton = nullptr;
  engine::Button* missOut = nullptr;
  engine::Button* extras = nullptr;
  RewardableItem first, skipped;
};

TEST_F(LevelDoneTest, EachOutcomeCountsItsRewardUpOnRealTimePlaysItsSoundAndGrantsOnlyFirstTimeAndSkip) {
  struct Case {
    Done state;
    int shown;
    SoundItem sound;
    int coinsAfter;
  };
  // The wallet starts each row at 100, so the last column is 100 plus the bundle: 150, 120, or 100
  // for the replay, which has none.
  const Case cases[] = {
      {Done::FirstTime, 50, SoundItem::Level_Won, 150},
      {Done::Skipped, 20, SoundItem::Level_Skipped, 120},
      {Done::NthTime, 0, SoundItem::Level_Won_Again, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.state));
    wallet.coinsBalance = 100;
    sounds->played.clear();
    engine::Time::SetTimeScale(0);  // game time stands still: the count-up runs on real time
    Open(c.state);
    EXPECT_EQ(dialog->reward, c.shown);
    EXPECT_THAT(sounds->played, ElementsAre(SoundItem::Level_Won_V1));
    // Still short of the 0.95-second delay, so the text is as empty as the opening left it.
    RunFor(0.9);
    EXPECT_EQ(rewardText->GetText(), "");
    RunFor(0.1);  // past the start delay: the first step (or the final 0)
    if (c.shown == 0) {
      EXPECT_EQ(rewardText->GetText(), "0");
    }
    // 1.5 seconds have passed, leaving 0.55 for counting. That is at most 18 steps of 0.03, below
    // even the 20 coins of a skip, so both counts are caught midway.
    RunFor(0.5);
    const int midway = std::stoi(rewardText->GetText());
    if (c.shown > 0) {
      EXPECT_GT(midway, 0);
      EXPECT_LT(midway, c.shown);
    }
    // 2.7 seconds in total, beyond the 2.45 that 50 coins need.
    RunFor(1.2);
    EXPECT_EQ(rewardText->GetText(), std::to_string(c.shown));
    EXPECT_THAT(sounds->played, ElementsAre(SoundItem::Level_Won_V1));  // the outcome waits on game time

    engine::Time::SetTimeScale(1);
    // Just over the 0.4-second sound delay, which only begins to run down now that game time moves
    // again.
    RunFor(0.45);
    EXPECT_THAT(sounds->played, ElementsAre(SoundItem::Level_Won_V1, c.sound));
    EXPECT_EQ(wallet.coinsBalance, 100);  // nothing granted while open

    continueButton->Press();
    EXPECT_FALSE(ContentShown(screen));
    EXPECT_EQ(wallet.coinsBalance, c.coinsAfter);
    // Cleared at closing, after the grant, which does not depend on it.
    EXPECT_EQ(dialog->reward, 0);
    EXPECT_EQ(first.rewards.front().amount, 50);  // the bundles are never changed
    EXPECT_EQ(skipped.rewards.front().amount, 20);
  }
}

TEST_F(LevelDoneTest, FinishingALevelOpensTheDialogAndClosingItLoadsTheNextLevelAtOnceThenGrantsTheReward) {
  // Takes the whole road from the level's last reaction, so the outcome is set by the level and
  // not by the test.
  End("Finish level");
  EXPECT_TRUE(ContentShown(screen));
  EXPECT_EQ(LevelDoneDialog::levelDoneState, Done::FirstTime);
  EXPECT_EQ(blur->shown, 1);
  EXPECT_FALSE(missOut->gameObject().activeSelf());  // hidden, but wired like the continue button
  EXPECT_TRUE(continueButton->gameObject().activeSelf());
  EXPECT_FALSE(score->gameObject().activeSelf());
  // The title has no text binding in this fixture, so the English fallback is used.
  EXPECT_EQ(title->text, "Level 1 Won!");
  // The level order now writes its number into the dialog's rich title, and this stays so after
  // closing.
  EXPECT_EQ(order->levelText.get(), levelNumber);
  EXPECT_TRUE(Preferences::HasKey(LevelDoneDialog::kOpenedMarker));
  EXPECT_FALSE(Preferences::HasKey(LevelDoneDialog::kClosedMarker));
  TakeDialogEvents();

  RunFor(3);
  continueButton->Press();
  // The reward entry already names the second level, which shows that the load came first. No
  // "show" event appears because no follow-up is due.
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close LevelDone", "reward, Office_01_02 loading"));
  EXPECT_EQ(wallet.coinsBalance, 150);
  EXPECT_EQ(order->startedLevelIndex, 1);
  EXPECT_TRUE(Preferences::HasKey(LevelDoneDialog::kClosedMarker));
  RunFor(1.1);
  EXPECT_EQ(levelNumber->GetText(), "Level 2");  // the level order writes the next level's number
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// The layout of the sample game: a plain title bound to "Level [x] won!" and no rich title, and
// the gameplay screen's caption bound to "Level [x]" as the level order's number text. The title
// takes the caption away while the dialog is open and gives it back as it closes, so each level
// reached through Continue shows its own number (in every language: the number fills the code).
TEST_F(LevelDoneTest, WithThePlainTitleTheCaptionShowsEachLevelReachedThroughContinue) {
  ScriptableText won, number;
  won.SetData(0, "Level [x] won!");
  number.SetData(1, "Level [x]");
  // Without a rich title the dialog has to put the caption aside and give it back.
  dialog->levelDoneTextMeshPro.reset();
  auto* titleBinding = title->gameObject().AddComponent<LocalizeMe>();
  titleBinding->textContainer = &won;
  titleBinding->replaceTexts = {{"[x]", ""}};
  // Created inactive so that the binding has its text and its code before it is activated.
  engine::SceneObject* captionObject = scene().CreateInactiveObject("Caption");
  auto* caption = captionObject->AddComponent<engine::RichText>();
  auto* captionBinding = captionObject->AddComponent<LocalizeMe>();
  captionBinding->textContainer = &number;
  captionBinding->replaceTexts = {{"[x]", "1"}};
  captionObject->SetActive(true);
  order->levelText = caption;
  for (int level = 1; level <= 2; ++level) {
    SCOPED_TRACE(level);
    End("Finish level");
    EXPECT_EQ(title->text, "Level " + std::to_string(level) + " won!");
    // While the dialog is open the level order has no number text at all.
    EXPECT_EQ(order->levelText.get(), nullptr);
    RunFor(3);
    continueButton->Press();
    // Time for the next level to be set up and its number written: closing level 1 must lead to
    // "Level 2", closing level 2 to "Level 3".
    RunFor(1.1);
    EXPECT_EQ(order->levelText.get(), caption);
    EXPECT_EQ(caption->GetText(), "Level " + std::to_string(level + 1));
  }
  number.LocalizeAsset("Stufe [x]");  // a language switch keeps the number
  EXPECT_EQ(caption->GetText(), "Stufe 3");
}

// With a delay set, the finished level's last reaction plays before the dialog covers the room;
// the room takes no taps meanwhile. A skip has nothing to show: its dialog opens at once.
TEST_F(LevelDoneTest, TheDialogWaitsTheLevelOrdersDelayAfterAFinishButNotAfterASkip) {
  order->levelDoneDialogDelay = 1.5f;
  End("Finish level");
  EXPECT_FALSE(ContentShown(screen));
  // The block is listed although the dialog is not visible yet, which covers the waiting time.
  EXPECT_THAT(ui->blockGameplayDialogs, ElementsAre(DialogIDs::LevelDone));
  RunFor(1.4);
  EXPECT_FALSE(ContentShown(screen));
  // 1.6 seconds in total, just past the delay of 1.5.
  RunFor(0.2);
  EXPECT_TRUE(ContentShown(screen));
  RunFor(3);
  continueButton->Press();
  RunFor(1.1);
  EXPECT_THAT(ui->blockGameplayDialogs, IsEmpty());

  // No time runs between this and the next check, so the dialog must open within the same call.
  End("Level Skipped");
  EXPECT_TRUE(ContentShown(screen));
  EXPECT_EQ(LevelDoneDialog::levelDoneState, Done::Skipped);
}

TEST_F(LevelDoneTest, ClosingLeadsToTheFollowUpDialogThatIsDueAndTheRewardComesAfterIt) {
  auto* offers = CreateWith<DueOffers>("Offers");
  Economy::Items::SpecialOfferItem pack;
  offers->standard_pack = &pack;
  // The paying offer takes part only with this key set, so it is stored here; each row then turns
  // the offer on or off through `pack.active`.
  Preferences::SetInt(SpecialOfferController::kOffersActivatedKey, 1);
  struct Case {
    const char* what;
    const char* level;
    bool specialOffer;
    bool nonWatchers;
    std::vector<std::string> events;
  };
  // The plain road comes last: it moves on to the next level.
  const Case cases[] = {
      {"the tutorial level", "Office_T04_01", true, true,
       {"close LevelDone", "show TutorialCompleteDialog", "reward, Office_T04_01 loading"}},
      {"a special offer", "Office_01_01", true, true,
       {"close LevelDone", "show SpecialOfferDialog", "reward, Office_01_01 loading"}},
      {"the rewarded video for non-watchers", "Office_01_01", false, true,
       {"close LevelDone", "show SpecialOfferRewardedVideo", "reward, Office_01_01 loading"}},
      {"nothing due", "Office_01_01", false, false, {"close LevelDone", "reward, Office_01_02 loading"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wallet.coinsBalance = 100;
    // Renames the loaded level in place, since the tutorial check compares only the name.
    loader->singleLevel->levelName = c.level;
    pack.active = c.specialOffer;
    offers->nonWatchersDue = c.nonWatchers;
    // Origin and video type start at values that the closing does not write, so a change can only
    // come from this row.
    offers->specialOfferOrigin = SpecialOfferController::SpecialOfferOrigin::Default;
    SpecialOfferRewardedVideoDialog::rewardedVideoType =
        SpecialOfferRewardedVideoDialog::SpecialOfferRewardedVideoType::Backup_offer_GamePlay;
    Open(Done::FirstTime);
    TakeDialogEvents();
    continueButton->Press();
    EXPECT_THAT(TakeDialogEvents(), ::testing::ElementsAreArray(c.events));
    EXPECT_EQ(wallet.coinsBalance, 150);
    // True for the two offer rows only. The tutorial row has offers due as well but must leave the
    // origin untouched.
    const bool offer = std::string(c.level) != "Office_T04_01" && (c.specialOffer || c.nonWatchers);
    EXPECT_EQ(offers->specialOfferOrigin, offer ? SpecialOfferController::SpecialOfferOrigin::LevelDone
                                                : SpecialOfferController::SpecialOfferOrigin::Default);
    EXPECT_EQ(SpecialOfferRewardedVideoDialog::rewardedVideoType == 
                  SpecialOfferRewardedVideoDialog::SpecialOfferRewardedVideoType::Non_watchers,
              offer && !c.specialOffer);
    if (loader->singleLevel->levelName == "Office_T04_01") loader->singleLevel->levelName = "Office_01_01";
  }
  // The index moved from 0 to 1 just once, in the last row; the rows with a follow-up stayed on
  // their level.
  EXPECT_EQ(order->startedLevelIndex, 1);
}

TEST_F(LevelDoneTest, TheTutorialLevelLeadsToItsDialogOnEveryFinishAndMarksTheTutorialOnce) {
  loader->singleLevel->levelName = "Office_T04_01";
  Open(Done::FirstTime);
  continueButton->Press();
  EXPECT_EQ(Preferences::GetString("TutorialCompleted"), "aaa");
  // A different value reveals whether the second finish overwrites the marker; it must survive.
  Preferences::SetString("TutorialCompleted", "kept");
  TakeDialogEvents();
  Open(Done::NthTime);
  continueButton->Press();
  // There is no reward entry in the list, because a replay has no bundle to grant.
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("show LevelDone", "close LevelDone", "show TutorialCompleteDialog"));
  EXPECT_EQ(Preferences::GetString("TutorialCompleted"), "kept");
  EXPECT_EQ(wallet.coinsBalance, 150);  // the replay earned nothing
  EXPECT_EQ(loader->singleLevel->levelName, "Office_T04_01");  // the next level waits for the dialog
}

TEST_F(LevelDoneTest, ClosingBeforeTheCountUpEndsStopsItAndGrantsTheFullReward) {
  Open(Done::FirstTime);
  // About 0.25 seconds of counting, or some 8 of the 50 steps.
  RunFor(1.2);
  const std::string partial = rewardText->GetText();
  // Asserted rather than expected, because std::stoi throws on an empty string.
  ASSERT_FALSE(partial.empty());
  EXPECT_LT(std::stoi(partial), 50);
  continueButton->Press();
  EXPECT_FALSE(ContentShown(screen));
  EXPECT_EQ(wallet.coinsBalance, 150);
  // Long enough for the count to have finished, so an unchanged text proves that closing stopped
  // it.
  RunFor(2);
  EXPECT_EQ(rewardText->GetText(), partial);
  EXPECT_THAT(sounds->played, ElementsAre(SoundItem::Level_Won_V1, SoundItem::Level_Won));
}

TEST_F(LevelDoneTest, TheButtonsAreWiredOnlyWhileTheDialogIsOpen) {
  auto* ads = CreateWith<RecordingAds>("Ads");
  Step();
  Open(Done::FirstTime);
  Open(Done::FirstTime);  // a second show of a shown screen changes nothing
  extras->Press();
  // One entry after two show requests: the handlers were not added twice.
  EXPECT_THAT(ads->calls, ElementsAre("no item at LevelEnd"));
  TakeDialogEvents();
  continueButton->Press();
  EXPECT_EQ(TakeDialogEvents().front(), "close LevelDone");
  // The listeners went with the closing, so these presses must leave no trace.
  continueButton->Press();
  extras->Press();
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());
  EXPECT_EQ(ads->calls.size(), 1u);

  // Reopened: each button acts once per press; the miss-out button, when shown, closes too.
  Open(Done::NthTime);
  TakeDialogEvents();
  // Opening hides this button, so it has to be shown afterwards.
  missOut->gameObject().SetActive(true);
  missOut->Press();
  EXPECT_EQ(TakeDialogEvents().front(), "close LevelDone");
  Open(Done::NthTime);
  TakeDialogEvents();
  continueButton->Press();
  std::vector<std::string> events = TakeDialogEvents();
  // After several openings, one press must still raise a single close; handlers left over from
  // earlier openings would raise more.
  EXPECT_EQ(std::count(events.begin(), events.end(), "close LevelDone"), 1);
}

TEST_F(LevelDoneTest, OpeningClosesTheHelpDialogAndHidesTheSpecialOfferButton) {
  DialogInstance* helpScreen = Screen(DialogIDs::HelpDialog);
  engine::SceneObject* helpContent = &helpScreen->gameObject().transform().GetChild(0)->GetChild(0)->gameObject();
  helpContent->AddComponent<HelpDialog>();
  auto* gameplay = CreateWith<GameplayScreen>("Gameplay");
  gameplay->specialOfferButton = Create("Offer button");
  Preferences::SetInt(SpecialOfferController::kOffersActivatedKey, 1);
  gameplay->ActivateSpecialOfferButton(true);
  // Makes sure the button is visible first; otherwise finding it hidden later would prove nothing.
  ASSERT_TRUE(gameplay->specialOfferButton->activeSelf());
  Step();
  ui->showDialog.Invoke(DialogIDs::HelpDialog);
  ASSERT_TRUE(ContentShown(helpScreen));
  TakeDialogEvents();
  Open(Done::FirstTime);
  EXPECT_FALSE(ContentShown(helpScreen));
  EXPECT_FALSE(gameplay->specialOfferButton->activeSelf());
  // The help dialog closes second because the request comes from within the opening of the
  // level-done dialog.
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("show LevelDone", "close HelpDialog"));
}

TEST_F(LevelDoneTest, AWatchedRewardedInterstitialGrantsItsOwnBundle) {
  RewardableItem interstitial;
  SetCoins(interstitial, 7);
  dialog->rewardedInterstitialreward = &interstitial;
  // Called directly with the dialog closed, since the method needs only the wallet's manager and
  // the bundle: 100 + 7 = 107.
  dialog->RewardedInterstitialReward();
  EXPECT_EQ(wallet.coinsBalance, 107);
  // Without a bundle the call must do nothing, so the balance stays at 107.
  dialog->rewardedInterstitialreward.reset();
  dialog->RewardedInterstitialReward();
  EXPECT_EQ(wallet.coinsBalance, 107);
}

TEST_F(LevelDoneTest, QuittingWithTheDialogOpenKeepsTheRewardAndStartsNoLevel) {
  End("Finish level");
  // The first level's load belongs to the setup; clearing the log lets the check below speak for
  // the shutdown alone.
  log.Clear();
  // Shuts the engine down with the dialog open, so OnDisable runs while quitting: FinishUp is
  // skipped but the grant is made. The wallet belongs to the fixture and can still be read
  // afterwards.
  RestartEngine();
  EXPECT_EQ(wallet.coinsBalance, 150);
  EXPECT_FALSE(log.Contains("LOAD LEVEL"));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
}  // namespace shell_testing
