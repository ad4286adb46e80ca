/*
 * Drives the offer dialog through the fixture's screens, buttons, back key and clock, and checks
 * what the player sees and which dialogs come next. Each test starts with a freshly activated
 * standard pack, opens the dialog with a chosen origin and then presses a button or lets time
 * pass. Results are read from the labels, the saved preferences, the log, the wallet and the
 * recorded dialog events. Taking the events also empties the record, so tests take them once after
 * opening to leave only those of the way out.
 */
#include "economy/offer_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/offer_dialogs_test_fixture.h"
#include "engine/data/preferences.h"
#include "engine/platform/arabic_text.h"

namespace economy_testing {
namespace {

using engine::Preferences;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The base fixture builds the offers but activates none; this constructor turns the standard pack
// on, so a test that needs it off has to deactivate it.
class OfferDialogTest : public OfferDialogsFixture {
 protected:
  OfferDialogTest() {
    offers->SetUpSpecialOffer();
    offers->ActivateStandardPack();
  }
};

// Opens the dialog twice, because the title depends on whether an earlier opening left its key in
// the preferences. The amounts are there at once, while the countdown needs a tick.
TEST_F(OfferDialogTest, TheDialogShowsThePacksAmountsPriceAndCountdownAndCountsEachOpening) {
  OpenOffer(Origin::Shop);
  EXPECT_EQ(offerDialog->rewardAmountSpecialCoinsText->GetText(), "3900");
  EXPECT_EQ(offerDialog->rewardAmountSpecialHintsText->GetText(), "5");
  EXPECT_EQ(offerDialog->rewardAmountSpecialSkipsText->GetText(), "3");
  EXPECT_EQ(offerDialog->priceText->GetText(), "200 coins");
  EXPECT_EQ(log.Count("<color=cyan>SPECIAL OFFER DIALOG - SET COINS AMOUNT : 3900</color>"), 1);
  EXPECT_TRUE(Shown(offerDialog->starterPackTitle));  // the first opening of the install
  EXPECT_FALSE(Shown(offerDialog->specialOfferTitle));
  EXPECT_EQ(Preferences::GetString("shown_starter_pack"), "abc");
  EXPECT_EQ(Preferences::GetInt("totalSpecialOfferDialogsShown"), 1);
  EXPECT_EQ(offerDialog->endsInText->GetText(), "Ends in #!");  // the template, until the first tick
  Step();
  EXPECT_EQ(offerDialog->endsInText->GetText(), "Ends in 00:59:59!");
  // The tick wrote to the label only; the template keeps its "#" for the ticks to come.
  EXPECT_EQ(Template(offerDialog->endsInText), "Ends in #!");

  offerDialog->ExitBtnClicked();
  OpenOffer(Origin::Shop);
  EXPECT_FALSE(Shown(offerDialog->starterPackTitle));
  EXPECT_TRUE(Shown(offerDialog->specialOfferTitle));
  EXPECT_EQ(Preferences::GetInt("totalSpecialOfferDialogsShown"), 2);
  // Shown as often as activated: the level-done test no longer asks for it.
  EXPECT_FALSE(offers->ShouldShowSpecialOfferDialog());
}

// Two seconds would be enough for a running tick to find the pack inactive and close the dialog.
// It stays open with the bare template, which shows that no tick was started, and the opening is
// counted all the same.
TEST_F(OfferDialogTest, AnInactivePackLeavesTheDialogBlankAndItStaysUntilClosed) {
  offers->DeactivateSpecialOffer(pack);
  OpenOffer(Origin::Shop);
  EXPECT_EQ(offerDialog->priceText->GetText(), "");
  EXPECT_EQ(offerDialog->rewardAmountSpecialCoinsText->GetText(), "");
  RunFor(2);
  EXPECT_TRUE(offerScreen->dialogShown);
  EXPECT_EQ(offerDialog->endsInText->GetText(), "Ends in #!");
  EXPECT_EQ(Preferences::GetInt("totalSpecialOfferDialogsShown"), 1);
  offerDialog->MissOutBtnClicked();
  EXPECT_FALSE(offerScreen->dialogShown);
  EXPECT_EQ(log.Count("<color=yellow>SPECIAL OFFER - MISS OUT BTN CLICKED</color>"), 1);
}

// Bought, the pack ends at once: a game that ends while the purchase dialog still shows does not
// find it on again at the next launch.
TEST_F(OfferDialogTest, ABoughtPackEndsAtThePurchase) {
  OpenOffer(Origin::GamePlay);
  // Only the buy button is pressed, not the purchase dialog's collect button, so the checks below
  // hold before the player has dismissed anything.
  offerDialog->BuyBtnClicked();
  EXPECT_TRUE(purchaseScreen->dialogShown);
  EXPECT_FALSE(pack->active);
  EXPECT_EQ(Preferences::GetString("DeactivateSpecialOffer"), "asa");
  offers->SetUpSpecialOffer();  // as the next launch does
  EXPECT_FALSE(pack->active);
  // The price leaves the wallet and the reward enters it at the purchase: 1000 - 200 + 3900 =
  // 4700.
  EXPECT_EQ(wallet.coinsBalance, 1000 - 200 + 3900);
}

// Every way out of the dialog, by where it was opened from.
TEST_F(OfferDialogTest, ClosingLeadsOnByTheOrigin) {
  enum class Way { Buy, MissOut, Exit, Back };
  // One way out and what it must cause. With no rewarded video watched, a refusal in play or after
  // a level leads to the backup offer; with one or more watched it does not. The blur is hidden
  // once when nothing covers the screen next, and not at all when the video offer or the main menu
  // follows a refusal.
  struct Case {
    const char* what;
    Origin origin;
    Way way;
    int rewardedVideosWatched;
    int levels;  // the level played is the last of these
    bool rewardedInterstitialReady;
    std::vector<std::string> events;
    std::vector<std::string> interstitials;
    int blurHidden;
  };
  // What going on to the next level looks like here: the order stands on its last level, so the
  // completion dialog comes instead of another level.
  const std::vector<std::string> next = {"close GamePlayMenu", "show AllLevelsCompletedDialog"};
  auto then = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The watcher rows differ in the level played: the third and fourth bring no interstitial, the
  // fifth does, and a ready rewarded interstitial takes its place. The shop and unknown-origin
  // rows also stand on the fifth level, yet show no ad.
  const Case cases[] = {
      {"bought after a level", Origin::LevelDone, Way::Buy, 0, 3, false,
       then({"show SuccessfulPurchaseDialog", "close SpecialOfferDialog", "close SuccessfulPurchaseDialog"}, next),
       {}, 1},
      {"bought in play", Origin::GamePlay, Way::Buy, 0, 3, false,
       {"show SuccessfulPurchaseDialog", "close SpecialOfferDialog", "close SuccessfulPurchaseDialog"}, {}, 1},
      {"bought from the menu", Origin::MainMenu, Way::Buy, 0, 3, false,
       {"show SuccessfulPurchaseDialog", "close SpecialOfferDialog", "close SuccessfulPurchaseDialog", "show MainMenu"},
       {}, 1},
      {"turned down after a level: the backup offer", Origin::LevelDone, Way::MissOut, 0, 3, false,
       {"close SpecialOfferDialog", "show SpecialOfferRewardedVideo"}, {}, 0},
      {"turned down after the fifth level: the backup offer", Origin::LevelDone, Way::Back, 0, 5, false,
       {"close SpecialOfferDialog", "show SpecialOfferRewardedVideo"}, {}, 0},
      {"turned down after the third level by a watcher", Origin::LevelDone, Way::Exit, 1, 3, false,
       then({"close SpecialOfferDialog"}, next), {}, 1},
      {"turned down after the fourth level by a watcher", Origin::LevelDone, Way::Exit, 1, 4, false,
       then({"close SpecialOfferDialog"}, next), {}, 1},
      {"turned down after the fifth level by a watcher", Origin::LevelDone, Way::MissOut, 1, 5, false,
       then({"close SpecialOfferDialog"}, next), {"interstitial at LevelComplete"}, 1},
      {"turned down after the fifth level by a watcher, a rewarded interstitial ready", Origin::LevelDone, Way::Back, 3,
       5, true, then({"close SpecialOfferDialog"}, next), {"rewarded interstitial at LevelComplete"}, 1},
      {"turned down in play: the backup offer", Origin::GamePlay, Way::Exit, 0, 5, false,
       {"close SpecialOfferDialog", "show SpecialOfferRewardedVideo"}, {}, 0},
      {"turned down in play by a watcher", Origin::GamePlay, Way::Back, 2, 5, false, {"close SpecialOfferDialog"}, {}, 1},
      {"turned down in the menu", Origin::MainMenu, Way::MissOut, 0, 5, false,
       {"show MainMenu", "close SpecialOfferDialog"}, {}, 0},
      {"turned down in the shop", Origin::Shop, Way::Exit, 0, 5, false, {"close SpecialOfferDialog"}, {}, 1},
      {"turned down, opened from nowhere known", Origin::Default, Way::Back, 0, 5, false, {"close SpecialOfferDialog"},
       {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so each sets again what an earlier one may have changed: a
    // purchase ends the pack, and a refusal can activate the backup offer.
    pack->active = true;
    backup->active = false;
    Preferences::SetInt("rewarded_videos_watched", c.rewardedVideosWatched);
    LastLevelOf(c.levels);
    ads->rewardedInterstitialReady = c.rewardedInterstitialReady;
    ads->interstitials.clear();
    OpenOffer(c.origin);
    TakeDialogEvents();
    // Reset after the opening, so that only the way out is counted.
    blur->hidden = 0;
    switch (c.way) {
      case Way::Buy:
        // Buying takes two presses, since it is the purchase dialog's collect button that leads
        // on. Each of the three purchases adds 3900 - 200 = 3700 coins, which takes the wallet
        // from 1000 to 12100 by the end.
        offerDialog->BuyBtnClicked();
        purchaseDialog->CollectButton();
        break;
      case Way::MissOut: offerDialog->MissOutBtnClicked(); break;
      case Way::Exit: offerDialog->ExitBtnClicked(); break;
      // Goes through the input hub rather than calling EscapeButton(), so the listener set up on
      // opening is tested too.
      case Way::Back: input->SystemBackButton(); break;
    }
    EXPECT_THAT(TakeDialogEvents(), ElementsAreArray(c.events));
    EXPECT_THAT(ads->interstitials, ElementsAreArray(c.interstitials));
    EXPECT_EQ(blur->hidden, c.blurHidden);
    // A purchase in play leaves the origin as it was; the other ways out reset it.
    EXPECT_EQ(offers->specialOfferOrigin, c.way == Way::Buy && c.origin == Origin::GamePlay ? Origin::GamePlay
                                                                                             : Origin::Default);
    EXPECT_FALSE(offerScreen->dialogShown);
    // The video offer may only be up with an active backup offer and with the type that matches
    // the origin. It is closed here so that the next case starts without it.
    if (videoScreen->dialogShown) {
      EXPECT_TRUE(backup->active);
      EXPECT_EQ(SpecialOfferRewardedVideoDialog::rewardedVideoType,
                c.origin == Origin::LevelDone ? VideoType::Backup_offer_Level_Done : VideoType::Backup_offer_GamePlay);
      ui->closeDialog.Invoke(DialogIDs::SpecialOfferRewardedVideo);
    }
    ui->closeDialog.Invoke(DialogIDs::MainMenu);
    // Needed after the purchase in play, which leaves GamePlay behind.
    offers->specialOfferOrigin = Origin::Default;
  }
  // Bought three times: the wallet holds what was paid for, once each.
  EXPECT_EQ(wallet.coinsBalance, 1000 + 3 * (3900 - 200));
}

TEST_F(OfferDialogTest, TheCountdownClosesTheDialogWithinASecondOfTheExpiryAsATurnDown) {
  LastLevelOf(3);
  // One watched video keeps the backup offer away and the third level brings no interstitial, so
  // the events are simply those of a refusal after a level.
  Preferences::SetInt("rewarded_videos_watched", 1);
  OpenOffer(Origin::LevelDone);
  TakeDialogEvents();
  // One second short of the 3600 the pack lasts. The dialog outlives the next second and is gone
  // after the one that follows, because it notices the end only on a tick.
  SetClock(engine::DateTime::UtcNow().AddSeconds(3599));
  RunFor(1);
  EXPECT_TRUE(offerScreen->dialogShown);
  RunFor(1);
  EXPECT_FALSE(offerScreen->dialogShown);
  EXPECT_FALSE(pack->active);
  EXPECT_TRUE(Preferences::HasKey("DeactivateSpecialOffer"));
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close SpecialOfferDialog", "close GamePlayMenu", "show AllLevelsCompletedDialog"));
}

TEST_F(OfferDialogTest, InArabicTheCountdownStandsBeforeTheFixedTemplate) {
  SetLanguage("Arabic");
  SetTemplate(offerDialog->endsInText, "ينتهي في #");
  OpenOffer(Origin::Shop);
  Step();
  // The "#" is cut but the space before it stays, and is part of the text that gets reordered.
  EXPECT_EQ(offerDialog->endsInText->GetText(), "00:59:59" + engine::ArabicText::FixRightToLeft("ينتهي في "));
  SetLanguage("English");
  // Language and template change while the dialog is open, and the next ticks pick both up without
  // reopening. With two "#" in the template, both are replaced.
  SetTemplate(offerDialog->endsInText, "Ends in #, hurry: #");
  RunFor(2);
  EXPECT_EQ(offerDialog->endsInText->GetText(), "Ends in 00:59:58, hurry: 00:59:58");
}

TEST_F(OfferDialogTest, TheBackKeyTurnsTheOfferDownOnlyWhileTheDialogIsOpen) {
  OpenOffer(Origin::MainMenu);
  TakeDialogEvents();
  input->SystemBackButton();
  EXPECT_EQ(log.Count("<color=yellow>SPECIAL OFFER - ESC BTN CLICKED</color>"), 1);
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("show MainMenu", "close SpecialOfferDialog"));
  // The dialog is closed and its listener removed, so this press adds no log line and no event.
  input->SystemBackButton();
  EXPECT_EQ(log.Count("<color=yellow>SPECIAL OFFER - ESC BTN CLICKED</color>"), 1);
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());
}

}  // namespace
}  // namespace economy_testing
