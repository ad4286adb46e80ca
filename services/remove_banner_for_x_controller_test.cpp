#include "services/remove_banner_for_x_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/economy_manager.h"
#include "economy/remove_ads_for_x_item.h"
#include "economy/user_inventory.h"
#include "engine/data/preferences.h"
#include "engine/data/preferences_extension.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"
#include "services/ad_test_fixture.h"
#include "services/ads_manager.h"
#include "services/banner_x_button_in_app.h"
#include "services/banner_x_button_in_app_manager.h"
#include "services/custom_ad_mob_rewarded_instance.h"
#include "services/remove_banner_offer_dialog.h"

namespace {

using engine::Preferences;
using engine::PreferencesExtension;
using ::testing::ElementsAre;
using BannerOffItem = services_testing::FakeEconomy::BannerOffItem;

class RemoveBannerTest : public services_testing::AdsFixture {
 protected:
  RemoveBannerTest() {
    controller = CreateWith<RemoveBannerForXController>("Remove banner");
    controller->removeAdsForXItem = &item;
    economy.bannerOffItems = {{&item, BannerOffItem{true, 1.5f}}};
  }
  int64_t Now() const { return engine::WallClock::get().UtcNow().ToUnixSeconds(); }

  engine::Asset item{"banner off"};
  RemoveBannerForXController* controller = nullptr;
};

TEST_F(RemoveBannerTest, TheWindowIsStoredInUnixSecondsAsLowAndHighHalves) {
  EXPECT_TRUE(controller->isTimeLimitOver());  // nothing stored: the end reads 0
  // With an end of 0 the logged difference is 0 minus now, hence the minus sign before the current
  // second.
  EXPECT_TRUE(log.Contains("-" + std::to_string(Now()) + " seconds left!"));
  controller->RemoveBanner();
  EXPECT_TRUE(log.Contains("REMOVE BANNER CONTROLLER - REMOVE BANNER NOW"));
  const int64_t start = Now();
  // The stored 64-bit value is split over two int preferences: the cast keeps the lower 32 bits,
  // the shift by 32 yields the upper ones. The exact match needs RemoveBanner and Now() to fall in
  // the same second.
  EXPECT_EQ(Preferences::GetInt("disableBannerTimeStart_lowBits"), int32_t(start));
  EXPECT_EQ(Preferences::GetInt("disableBannerTimeStart_highBits"), int32_t(start >> 32));
  EXPECT_EQ(PreferencesExtension::GetLong(RemoveBannerForXController::kTimeEndKey), start + 5400);

  ClockAt(5400);  // the end is the current second: still running
  EXPECT_FALSE(controller->isTimeLimitOver());
  ClockAt(5401);
  EXPECT_TRUE(controller->isTimeLimitOver());

  // A hundredth of a minute is 0 whole seconds: over from the next second on.
  economy.bannerOffItems = {{&item, BannerOffItem{true, 0.0001f}}};
  // 0.0001 hours are 0.36 seconds, cut to 0, so the end equals the start. The current second still
  // counts as running, and the window is over at 5402.
  controller->StartTimeLimit();
  EXPECT_EQ(controller->GetEndTime(), controller->timeStart);
  EXPECT_FALSE(controller->isTimeLimitOver());
  ClockAt(5402);
  EXPECT_TRUE(controller->isTimeLimitOver());

  // Without an item nothing is stored.
  controller->removeAdsForXItem.reset();
  ClockAt(9000);
  controller->StartTimeLimit();
  // The clock stands at 9000, yet the start is still the one from the call at 5401, because the
  // call without an item returned before writing anything.
  EXPECT_EQ(controller->timeStart, base.ToUnixSeconds() + 5401);
}

TEST_F(RemoveBannerTest, TheOfferNeedsNoWindowAnEnabledItemAndAReadyVideo) {
  log.Clear();
  EXPECT_FALSE(controller->ShouldShowOffer());  // no ad facade: no video
  EXPECT_EQ(log.Count("REMOVE BANNER CONTROLLER - IS REMOVE BANNER ACTIVE (returns !istimelimitover :) True"), 1);
  // IsRemoveBannerTimeLimitOver calls isTimeLimitOver once for its own log line and once for the
  // result, and each call logs the seconds left. A change that evaluates it once would have to
  // change this count.
  EXPECT_EQ(log.CountContaining(" seconds left!"), 2);  // the window is evaluated twice
  EXPECT_TRUE(log.Contains("REMOVE BANNER CONTROLLER - IS OFFER ENABLED : True"));
  EXPECT_TRUE(log.Contains("REMOVE BANNER CONTROLLER - IS VIDEO AVAILABLE : False"));

  AdsManager* ads = CreateWith<AdsManager>("Ads");
  ads->allAdsInitialized = true;
  AdUnitId* video = Unit("video", AdUnitId::AdType::RewardedVideo, true);
  // The location has to be the one IsVideoAvailable asks for, otherwise the ready video would not
  // count for this offer.
  ads->adPlacements.emplace_back(Placement("rv", AdPlacementSettings::Location::RemoveAdsForXHours, {video}));
  controller->ActivateRemoveBannerForXOffer();
  // Exactly one dialog is raised: the earlier direct call of ShouldShowOffer only answers and
  // shows nothing.
  EXPECT_THAT(shell.dialogs, ElementsAre(std::pair<int32_t, bool>{36, true}));
  EXPECT_TRUE(log.Contains("REMOVE BANNER CONTROLLER - ACTIVATE DIALOG REMOVE BANNER"));

  // A running window stops at the first test; a disabled item at the second.
  controller->RemoveBanner();
  // Emptying the log matters here, since the earlier successful pass already wrote the lines whose
  // absence is checked next.
  log.Clear();
  EXPECT_FALSE(controller->ShouldShowOffer());
  EXPECT_FALSE(log.Contains("IS OFFER ENABLED"));
  // 6000 lies past the 5400 seconds of the window, so the first check passes again and the
  // disabled item is what stops the offer.
  ClockAt(6000);
  economy.bannerOffItems = {{&item, BannerOffItem{false, 1.5f}}};
  log.Clear();
  EXPECT_FALSE(controller->ShouldShowOffer());
  EXPECT_TRUE(log.Contains("REMOVE BANNER CONTROLLER - IS OFFER ENABLED : False"));
  EXPECT_FALSE(log.Contains("IS VIDEO AVAILABLE"));
}

TEST_F(RemoveBannerTest, TheOfferTextPutsTheHoursWhereItsMarkersStand) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // In the first text the markers start at 14 and 21, so the span "[x] or [y]" of 10 characters is
  // replaced. The second has them in reverse order and holds the same span "[y]h[x]" twice, and
  // both are replaced. The last two lack one or both markers and stay unchanged.
  const Case cases[] = {
      {"No banner for [x] or [y] hours!", "No banner for 24 hours!"},
      {"[y]h[x] now; again [y]h[x]", "24 now; again 24"},
      {"Only [x] here", "Only [x] here"},
      {"No markers", "No markers"},
  };
  for (const Case& c : cases) EXPECT_EQ(RemoveBannerOfferDialog::WithHours(c.text), c.shown) << c.text;

  auto* dialog = CreateWith<RemoveBannerOfferDialog>("Offer");
  dialog->dialog_text = Create("Text")->AddComponent<engine::RichText>();
  dialog->dialog_text->SetText("shown now [x]-[y]");
  dialog->LocalizedText();
  // Without a bound template the text on display serves as the template, and its markers are gone
  // afterwards. The bound template set next takes precedence, so a new language can still be
  // filled in.
  EXPECT_EQ(dialog->dialog_text->GetText(), "shown now 24");
  shell.boundTemplate = "Keine Werbung für [x]-[y] Stunden";
  dialog->LocalizedText();
  EXPECT_EQ(dialog->dialog_text->GetText(), "Keine Werbung für 24 Stunden");
}

TEST_F(RemoveBannerTest, TheOfferDialogsButtons) {
  auto* dialog = CreateWith<RemoveBannerOfferDialog>("Offer");
  dialog->WatchVideoButtonClicked();
  // Watching only asks the economy for the controller's item; it closes nothing, so both dialog
  // entries below come from cancel and the back key.
  EXPECT_THAT(economy.calls, ElementsAre("PurchaseItem banner off"));
  dialog->CancelButtonClick();
  ASSERT_TRUE(shell.backKey);
  shell.backKey();
  // The first two sounds belong to the watch and cancel buttons. Cancel then hides the blur, and
  // the back key does so again without a sound.
  EXPECT_THAT(shell.calls, ElementsAre("ButtonRegular", "ButtonRegular", "HideBlur", "HideBlur"));
  EXPECT_THAT(shell.dialogs, ElementsAre(std::pair<int32_t, bool>{36, false}, std::pair<int32_t, bool>{36, false}));
  EXPECT_TRUE(log.Contains("WATCH VIDEO BUTTON CLICKED"));
  EXPECT_TRUE(log.Contains("CANCEL BUTTON CLICKED"));
  // Deactivating the object runs OnDisable, which gives up the back-key listener.
  dialog->gameObject().SetActive(false);
  EXPECT_FALSE(shell.backKey);
}

TEST_F(RemoveBannerTest, TheCloseButtonSitsAtTheBannersTopCornerInTheSafeArea) {
  engine::SceneObject* canvas = Create("Canvas");
  engine::RectTransform& area = engine::RectTransform::Of(*canvas);
  area.SetSizeDelta({1920, 1080});
  engine::SceneObject* button = Create("Close", canvas);
  button->SetActive(false);
  auto* manager = CreateWith<BannerXButtonInAppManager>("Banner button");
  manager->BannerXButton = button;
  manager->canvasRect = &area;
  struct Case {
    engine::ScreenRect safe;
    float x, y;
  };
  // The safe areas are the full screen, one inset by 80 on both sides, and one that loses 120 on
  // the right alone, so a shift and a change of width are both covered.
  const Case cases[] = {
      {{0, 0, 1920, 1080}, 344, 70},
      {{80, 0, 1760, 1080}, 457.0909f, 70},
      {{0, 0, 1800, 1080}, 231.7333f, 70},  // the offset as it always was: k twice
  };
  for (const Case& c : cases) {
    engine::Screen::SetSize(1920, 1080);
    engine::Screen::SetSafeArea(c.safe);
    // Hidden again before each case, so that the check for an active button proves this call and
    // not the one before.
    button->SetActive(false);
    manager->ActivateBannerXButton(0, 728, 90);
    EXPECT_TRUE(button->activeSelf());
    engine::testing::ExpectNear(engine::RectTransform::Of(*button).anchoredPosition(), engine::Vector2{c.x, c.y}, 1e-3f);
  }
  manager->DeactivateBannerXButton();
  EXPECT_FALSE(button->activeSelf());
  engine::Screen::SetSafeArea({0, 0, 1920, 1080});
}

TEST_F(RemoveBannerTest, TheCloseButtonStaysOnlyWhileTheStoreOffersTheAdRemoval) {
  engine::Asset removal("remove ads");
  struct Case {
    const char* name;
    bool economy, adsRemoved, offered, stays;
  };
  const Case cases[] = {{"offered", true, false, true, true},
                        {"ads removed", true, true, true, false},
                        {"not offered", true, false, false, false},
                        {"no economy", false, false, true, false}};
  for (const Case& c : cases) {
    economy.economy = c.economy;
    economy.walletNow = services_testing::FakeEconomy::Wallet{100, 1, c.adsRemoved};
    economy.adRemovalItem = c.offered ? &removal : nullptr;
    engine::SceneObject* object = Create(c.name);
    auto* button = object->AddComponent<BannerXButtonInApp>();
    EXPECT_EQ(object->activeSelf(), c.stays) << c.name;
    // Drops what the component asked while being added, so that only calls made by the click are
    // counted.
    economy.calls.clear();
    button->XButtonClicked();
    // The count does not depend on the wallet's removed ads: in that case the button is hidden,
    // yet a direct click still reaches the economy once.
    EXPECT_EQ(economy.calls.size(), c.economy && c.offered ? 1u : 0u) << c.name;
  }
  EXPECT_TRUE(log.Contains("BANNER X BUTTON NOT AVAILABLE"));
}

// The whole road with the game's own economy: the offer's button, a video for the item, the
// reward, the window.
class RemoveBannerRoadTest : public engine::testing::EngineFixture {
 protected:
  RemoveBannerRoadTest() {
    // Install returns the network that was in place before; the destructor puts it back so the
    // fake one does not outlive this fixture.
    previous = Ads::AdNetwork::Install(&network);
    engine::WallClock::get().Set(engine::DateTime(2024, 3, 5, 12, 0, 0, engine::DateTimeKind::Utc));
  }
  ~RemoveBannerRoadTest() override { Ads::AdNetwork::Install(previous); }
  services_testing::FakeAdNetwork network;
  Ads::AdNetwork* previous = nullptr;
};

TEST_F(RemoveBannerRoadTest, AWatchedVideoSwitchesTheBannerOffForTheItemsHours) {
  Economy::Inventory::UserInventory wallet;
  CreateWith<Economy::EconomyManager>("Economy")->inventory = &wallet;
  Economy::Items::RemoveAdsForXItem item;
  item.itemType = Economy::Items::PurchasableItem::ItemType::RemoveAdsForXTime;
  item.purchaseType = Economy::Items::PurchasableItem::PurchaseType::ForVideo;
  item.durationOfTurnOff = 1.5f;
  auto* controller = CreateWith<RemoveBannerForXController>("Remove banner");
  controller->removeAdsForXItem = &item;
  auto* ads = CreateWith<AdsManager>("Ads");
  AdUnitId unit;
  unit.remoteConfigId = "rv_banner";
  unit.adType = AdUnitId::AdType::RewardedVideo;
  unit.isEnabled = true;
  AdPlacementSettings placement;
  placement.location = AdPlacementSettings::Location::RemoveAdsForXHours;
  placement.adUnitIds.emplace_back(&unit);
  ads->adPlacements.emplace_back(&placement);
  ads->adUnits.emplace_back(&unit);
  // The placement and the unit must be in the manager's lists before this call, as the unit's
  // instance is read right after it.
  ads->InitializeAllAds();  // the network starts and the unit gets its instance
  auto* instance = dynamic_cast<CustomAdMobRewardedInstance*>(unit.customAdInstance.get());
  ASSERT_NE(instance, nullptr);
  Step();
  // The ad's events are given as flags, and a frame is stepped before their effect is checked.
  instance->onAdLoadedBool = true;
  Step();
  EXPECT_TRUE(controller->ShouldShowOffer());

  CreateWith<RemoveBannerOfferDialog>("Offer")->WatchVideoButtonClicked();
  EXPECT_EQ(network.calls.back(), "Show rv_banner");
  EXPECT_EQ(ads->currentLocation, AdPlacementSettings::Location::RemoveAdsForXHours);
  instance->onAdOpeningBool = true;
  instance->onUserEarnedRewardBool = true;
  Step();
  EXPECT_TRUE(log.Contains("REWARDED VIDEO WATCHED TO TURN OFF BANNER"));
  // The start is read from preferences and not from the clock, so the comparison holds whichever
  // second the reward was handled in.
  const int64_t start = PreferencesExtension::GetLong(RemoveBannerForXController::kTimeStartKey);
  EXPECT_EQ(PreferencesExtension::GetLong(RemoveBannerForXController::kTimeEndKey), start + 5400);
  EXPECT_FALSE(controller->IsRemoveBannerTimeLimitOver());
  // The dialog logs an error when it finds no controller, so an empty error count also shows that
  // the purchase took the normal path.
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
