/*
 * Runs the dialog against the fixture's controller, wallet, ads and sounds, from opening it to the
 * dialogs that follow. The fixture's non-watchers offer holds 100 coins and 2 hints and its backup
 * offer 1 skip, which is where the expected numbers come from. The texts are tested by calling the
 * description methods directly, since opening the dialog fills only the tiles. The table tests
 * reuse one dialog for all their cases, so each case first resets the state it is going to
 * compare.
 */
#include "economy/offer_rewarded_video_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/offer_dialogs_test_fixture.h"
#include "engine/data/preferences.h"
#include "engine/platform/arabic_text.h"

namespace economy_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using VideoDialogTest = OfferDialogsFixture;

// One dialog is opened three times, so each later opening also proves that the tiles of the one
// before were hidden again.
TEST_F(VideoDialogTest, TheTilesShowTheKindsThePresentedOfferHolds) {
  OpenVideo(VideoType::Non_watchers);
  EXPECT_TRUE(Shown(videoDialog->coinsRewardHolder));
  EXPECT_TRUE(Shown(videoDialog->hintsRewardHolder));
  EXPECT_FALSE(Shown(videoDialog->skipsRewardHolder));
  EXPECT_EQ(videoDialog->coinsReward->GetText(), "100");
  EXPECT_EQ(videoDialog->hintsReward->GetText(), "2");
  // Ends this showing without going through CloseDialog, so that the next opening enables the
  // dialog anew and sets up its tiles.
  ui->closeDialog.Invoke(DialogIDs::SpecialOfferRewardedVideo);

  OpenVideo(VideoType::Backup_offer_GamePlay, Origin::Default);
  EXPECT_FALSE(Shown(videoDialog->coinsRewardHolder));
  EXPECT_FALSE(Shown(videoDialog->hintsRewardHolder));
  EXPECT_TRUE(Shown(videoDialog->skipsRewardHolder));
  EXPECT_EQ(videoDialog->skipsReward->GetText(), "1");
  ui->closeDialog.Invoke(DialogIDs::SpecialOfferRewardedVideo);

  // With no offer to present, SetupDialog stops after hiding the tiles; the skips tile was on just
  // before, so it is the one to check.
  offers->bckup_rv_offer.reset();
  OpenVideo(VideoType::Backup_offer_Level_Done);
  EXPECT_FALSE(Shown(videoDialog->skipsRewardHolder));
}

TEST_F(VideoDialogTest, AnOfferOfOneRewardUsesTheOneRewardTextOfItsKind) {
  OpenVideo(VideoType::Backup_offer_GamePlay, Origin::Default);
  // Stale text, to prove that the combined description is blanked when there is only one reward.
  videoDialog->textMultipleRewards->SetText("left over");
  videoDialog->LocalizedDescriptionText();
  // With a single reward this must leave the skips text alone.
  videoDialog->LocalizedDescriptionTextMultipleRewards();
  EXPECT_EQ(videoDialog->textRewardSkips->GetText(), "Watch a video for 1 skips");
  EXPECT_TRUE(Shown(videoDialog->textRewardSkips));
  EXPECT_EQ(videoDialog->textMultipleRewards->GetText(), "");
  EXPECT_EQ(videoDialog->textRewardCoins->GetText(), "Watch a video for [x] coins");  // untouched
}

TEST_F(VideoDialogTest, AnOfferOfSeveralRewardsShowsOnlyTheCombinedText) {
  OpenVideo(VideoType::Non_watchers);
  videoDialog->LocalizedDescriptionText();  // not for two rewards
  EXPECT_EQ(videoDialog->textRewardCoins->GetText(), "Watch a video for [x] coins");
  videoDialog->LocalizedDescriptionTextMultipleRewards();
  // The space at the end belongs to the hints part; it stays because no skips part follows.
  EXPECT_EQ(videoDialog->textMultipleRewards->GetText(), "Get 100 coins 2 hints ");
  for (const auto* text : {&videoDialog->textRewardCoins, &videoDialog->textRewardHints, &videoDialog->textRewardSkips}) {
    EXPECT_EQ((*text)->GetText(), "");
    EXPECT_FALSE(Shown(*text));
  }
}

TEST_F(VideoDialogTest, TheCombinedTextTakesEachKindOnceAndLeavesOutAmountsOfZero) {
  struct Case {
    std::vector<RewardableItem::OneReward> rewards;
    const char* text;
  };
  // The template is "Get [x] coins#hints#skips". The second case lists skips before coins, yet the
  // text keeps the template's order. In the case of 100 and then 0 coins the part reads "100 coins
  // " but is dropped, as the last amount decides whether it is joined.
  const Case cases[] = {
      {{Reward(RewardKind::Coins, 100), Reward(RewardKind::Hints, 2)}, "Get 100 coins 2 hints "},
      {{Reward(RewardKind::Skips, 3), Reward(RewardKind::Coins, 40)}, "Get 40 coins 3 skips"},
      {{Reward(RewardKind::Coins, 0), Reward(RewardKind::Hints, 2), Reward(RewardKind::Skips, 3)}, "Get 2 hints 3 skips"},
      // A second entry of a kind finds no placeholder left: the first amount stays in the text.
      {{Reward(RewardKind::Coins, 100), Reward(RewardKind::Coins, 50)}, "Get 100 coins "},
      {{Reward(RewardKind::Coins, 100), Reward(RewardKind::Coins, 0)}, "Get "},
      {{}, "Get "},
  };
  for (const Case& c : cases) EXPECT_EQ(videoDialog->GetMultipleRewardsText(c.rewards), c.text);
  // The cases above wrote the same lines, so the log is emptied and one case run again for the
  // counts of 1. The positions 14 and 20 are one past the "#" signs at 13 and 19.
  log.Clear();
  videoDialog->GetMultipleRewardsText(cases[0].rewards);
  for (const char* line : {"SO RV : currentText : Get [x] coins#hints#skips", "SO RV : index_x : 4",
                           "SO RV : firstIndexSlash : 14", "SO RV : lastIndexSlash : 20", "SO RV : prefix : Get ",
                           "SO RV : suffixCoins : [x] coins ", "SO RV : suffixHints : [y] hints ",
                           "SO RV : suffixSkips : [z] skips", "SO RV : suffixCoins 2 : 100 coins ",
                           "SO RV : suffixHints 2 : 2 hints ", "SO RV : return : Get 100 coins 2 hints "})
    EXPECT_EQ(log.Count(line), 1) << line;
}

TEST_F(VideoDialogTest, InArabicTheCombinedTextIsFixedRightToLeftAsAWhole) {
  SetLanguage("Arabic");
  SetTemplate(videoDialog->textMultipleRewards, "احصل على [x] عملة#تلميح#تخطي");
  const std::string text =
      videoDialog->GetMultipleRewardsText({Reward(RewardKind::Coins, 100), Reward(RewardKind::Hints, 2)});
  EXPECT_EQ(text, engine::ArabicText::FixRightToLeft("احصل على 100 عملة 2 تلميح "));
  // Right to left: the words read from the right, so the hints amount stands left of the coins'.
  EXPECT_LT(text.find('2'), text.find("100"));
  SetTemplate(videoDialog->textRewardHints, "شاهد فيديو واحصل على [x] تلميح");
  OpenVideo(VideoType::Non_watchers);
  // Swapped after opening: the description method looks the offer up again, so it sees the single
  // reward although the tiles were set up from the old list.
  offers->s_offer_rv_non_watchers->rewards = {Reward(RewardKind::Hints, 4)};
  videoDialog->LocalizedDescriptionText();
  EXPECT_EQ(videoDialog->textRewardHints->GetText(), engine::ArabicText::FixRightToLeft("شاهد فيديو واحصل على 4 تلميح"));
}

TEST_F(VideoDialogTest, ATemplateWithoutItsMarkersIsShownAsItStands) {
  // In turn: neither marker, no "#", a "#" at 4 ahead of the "[x]" at 6, and an empty template.
  // The third fails although another "#" follows, because the first one is what counts.
  for (const char* pattern : {"Get coins, hints and skips", "Get [x] coins and hints", "Get # [x] coins#", ""}) {
    SetTemplate(videoDialog->textMultipleRewards, pattern);
    log.Clear();
    EXPECT_EQ(videoDialog->GetMultipleRewardsText({Reward(RewardKind::Coins, 100), Reward(RewardKind::Hints, 2)}),
              pattern);
    EXPECT_EQ(log.CountContaining("shown as it is", engine::LogLevel::Warning), 1) << pattern;
  }
  // One "#" is enough: the hints words are empty, the skips words follow it.
  SetTemplate(videoDialog->textMultipleRewards, "Get [x] coins#skips");
  // The "#" at 13 is both first and last: the coins words run from 8 to 13, the hints range from
  // 14 to 13 is empty, and the skips words start at 14.
  EXPECT_EQ(videoDialog->GetMultipleRewardsText({Reward(RewardKind::Coins, 5), Reward(RewardKind::Skips, 1)}),
            "Get 5 coins 1 skips");
}

TEST_F(VideoDialogTest, AWatchedVideoGrantsTheOfferClosesTheDialogAndGoesOnWhereTheOfferSays) {
  struct Case {
    VideoType type;
    SpecialOfferItem* offer;
    Location location;
    std::vector<std::string> events;
    int coins, hints, skips;
  };
  // What follows a finished level when no level is left, which LastLevelOf arranges; a backup
  // offer made during play only closes.
  const std::vector<std::string> next = {"close SpecialOfferRewardedVideo", "close GamePlayMenu",
                                         "show AllLevelsCompletedDialog"};
  const Case cases[] = {
      {VideoType::Non_watchers, nonWatchers, Location::NonWatchers, next, 100, 2, 0},
      {VideoType::Backup_offer_Level_Done, backup, Location::BckupRVOffer, next, 0, 0, 1},
      {VideoType::Backup_offer_GamePlay, backup, Location::BckupRVOffer, {"close SpecialOfferRewardedVideo"}, 0, 0, 1},
  };
  ads->allAdsInitialized = true;
  Sounds();
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::EnumName(c.type));
    LastLevelOf(2);
    // Emptied for each case, so the balances below equal the rewards of one offer and do not add
    // up over the table.
    wallet.coinsBalance = wallet.hintsBalance = wallet.skipsBalance = 0;
    // Closing clears the flag, and two cases share the backup offer, so it is set again for the
    // last check to mean something.
    c.offer->active = true;
    OpenVideo(c.type);
    // Discards the events of opening; the comparison below is then left with those of the watched
    // video.
    TakeDialogEvents();
    ads->requests.clear();
    sounds->played.clear();
    blur->hidden = 0;
    videoDialog->WatchVideoButtonClicked();
    EXPECT_THAT(ads->requests, ElementsAre(std::pair<PurchasableItem*, Location>(c.offer, c.location)));
    EXPECT_EQ(std::count(sounds->played.begin(), sounds->played.end(), SoundItem::ButtonRegular), 1);
    EXPECT_TRUE(videoScreen->dialogShown);  // until the video has been watched
    // Stands for the end of the video: only now are the rewards granted and the dialog closed.
    ads->RewardVideoWatched();
    EXPECT_THAT(TakeDialogEvents(), ElementsAreArray(c.events));
    EXPECT_EQ(wallet.coinsBalance, c.coins);
    EXPECT_EQ(wallet.hintsBalance, c.hints);
    EXPECT_EQ(wallet.skipsBalance, c.skips);
    EXPECT_EQ(offers->specialOfferOrigin, Origin::Default);
    EXPECT_GE(blur->hidden, 1);
    EXPECT_FALSE(c.offer->active);
  }
}

TEST_F(VideoDialogTest, CancelAndBackCloseTheDialogAndLeadOnByTheOffer) {
  struct Case {
    const char* what;
    VideoType type;
    Origin origin;
    int levels;
    bool cancel;
    std::vector<std::string> events;
    std::vector<std::string> interstitials;
  };
  const std::vector<std::string> closed = {"close SpecialOfferRewardedVideo"};
  const std::vector<std::string> next = {"close SpecialOfferRewardedVideo", "close GamePlayMenu",
                                         "show AllLevelsCompletedDialog"};
  // Of the non-watchers cases only the one with the origin LevelDone leads on. The interstitial is
  // expected for the backup offer after the fifth level, but not after the fourth, nor for the
  // non-watchers offer after the fifth.
  const Case cases[] = {
      {"backup in play", VideoType::Backup_offer_GamePlay, Origin::Default, 5, true, closed, {}},
      {"backup after the fourth level", VideoType::Backup_offer_Level_Done, Origin::Default, 4, true, next, {}},
      {"backup after the fifth level", VideoType::Backup_offer_Level_Done, Origin::Default, 5, false, next,
       {"interstitial at LevelComplete"}},
      {"non-watchers after a level", VideoType::Non_watchers, Origin::LevelDone, 5, true, next, {}},
      {"non-watchers elsewhere", VideoType::Non_watchers, Origin::MainMenu, 5, false, closed, {}},
      {"non-watchers opened from nowhere known", VideoType::Non_watchers, Origin::Default, 5, true, closed, {}},
  };
  Sounds();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LastLevelOf(c.levels);
    // Both are switched on, so the last two checks can tell that the offer not presented keeps its
    // flag.
    nonWatchers->active = backup->active = true;
    OpenVideo(c.type, c.origin);
    TakeDialogEvents();
    ads->interstitials.clear();
    sounds->played.clear();
    blur->hidden = 0;
    // Both ways end in CloseDialog, but only the cancel button plays a sound, hence the count of 1
    // or 0 below.
    if (c.cancel)
      videoDialog->CancelButtonClick();
    else
      input->SystemBackButton();
    EXPECT_THAT(TakeDialogEvents(), ElementsAreArray(c.events));
    EXPECT_THAT(ads->interstitials, ElementsAreArray(c.interstitials));
    EXPECT_EQ(std::count(sounds->played.begin(), sounds->played.end(), SoundItem::ButtonRegular), c.cancel ? 1 : 0);
    EXPECT_EQ(blur->hidden, 1);
    EXPECT_FALSE(videoScreen->dialogShown);
    // The backup cases start from Default; it is the non-watchers cases that prove the reset.
    EXPECT_EQ(offers->specialOfferOrigin, Origin::Default);
    // Closing clears the presented offer only.
    EXPECT_EQ(nonWatchers->active, c.type != VideoType::Non_watchers);
    EXPECT_EQ(backup->active, c.type == VideoType::Non_watchers);
  }
  input->SystemBackButton();  // closed: the back key no longer reaches it
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());
}

}  // namespace
}  // namespace economy_testing
