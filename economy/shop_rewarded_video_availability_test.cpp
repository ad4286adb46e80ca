#include "economy/shop_rewarded_video_availability.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "economy/coins_shop_card.h"
#include "economy/coins_shop_items_sort.h"
#include "economy/economy_test_fixture.h"
#include "economy/hints_shop_card.h"
#include "economy/skips_shop_card.h"
#include "engine/platform/device.h"

namespace economy_testing {
namespace {

using ::testing::ElementsAre;

class VideoCardTest : public EconomyFixture {
 protected:
  VideoCardTest() { Ads(); }

  // The cards' parent with the availability and the coin order component, and a video card of
  // the given kind with its two buttons. Inactive until Show().
  template <class Card>
  void Build() {
    list = scene().CreateInactiveObject("Cards");
    list->AddComponent<CoinsShopItemsSort>();
    video = list->AddComponent<ShopRewardedVideoAvailability>();
    engine::SceneObject* card = Create("Card video", list);
    card->AddComponent<Card>()->purchasableItem = Item("money_pack_video", ItemType::Coins, PurchaseType::ForVideo, 50);
    video->ShopVideoCard = card;
    video->ShopVideoCardActiveButton = Create("Active", card);
    video->ShopVideoCardInActiveButton = Create("Inactive", card);
  }
  void Show() { list->SetActive(true); }
  std::string Buttons() const {
    return std::string(video->ShopVideoCardActiveButton->activeSelf() ? "active" : "-") + "/" +
           (video->ShopVideoCardInActiveButton->activeSelf() ? "inactive" : "-");
  }
  int Checks() const { return log.CountContaining("SETUP VIDEO CARD AVAILABILITY before"); }
  // Frames stepped until `seconds` have passed, with the game times at which a check ran.
  std::vector<int> CheckSeconds(double seconds) {
    std::vector<int> at;
    const double end = now() + seconds;
    while (now() < end) {
      const int before = Checks();
      Step();
      if (Checks() > before) at.push_back(int(now()));
    }
    return at;
  }

  engine::SceneObject* list = nullptr;
  ShopRewardedVideoAvailability* video = nullptr;
};

TEST_F(VideoCardTest, AReadyVideoIsCheckedEveryTenSecondsAndOneThatIsNotEverySecond) {
  ads->enabled = ads->ready = true;
  Build<CoinsShopCard>();
  Show();
  EXPECT_TRUE(video->init);
  // The interval follows the check before: the first finds the video, the second waits a second.
  EXPECT_THAT(CheckSeconds(25), ElementsAre(0, 1, 11, 21));
  EXPECT_EQ(Buttons(), "active/-");
  EXPECT_EQ(log.Count("SHOP COINS SETUP VIDEO CARD AVAILABILITY before : False AND AFTER CHECK : True"), 1);
  EXPECT_EQ(log.Count("PROMENA DOSTUPNOSTI"), 1);

  // The video goes: it is noticed at the next ten-second check; then checks come every second.
  ads->ready = false;
  EXPECT_THAT(CheckSeconds(17.5), ElementsAre(31, 41, 42));
  EXPECT_EQ(Buttons(), "-/inactive");
}

TEST_F(VideoCardTest, APressOrAPauseMarksTheVideoGoneAndChecksOnTheNextFrame) {
  ads->enabled = ads->ready = true;
  Build<CoinsShopCard>();
  Show();
  CheckSeconds(3);
  const int before = Checks();
  ads->ready = false;
  video->VideoClicked();
  EXPECT_EQ(Buttons(), "-/inactive");
  Step();
  EXPECT_EQ(Checks(), before + 1);
  EXPECT_THAT(CheckSeconds(3.5), ElementsAre(4, 5, 6));

  ads->ready = true;
  CheckSeconds(1.5);  // ready again at the next second's check
  EXPECT_EQ(Buttons(), "active/-");
  video->OnApplicationPause(true);
  EXPECT_EQ(Buttons(), "-/inactive");
  EXPECT_FALSE(video->temp_available);
  const int paused = Checks();
  video->OnApplicationPause(false);  // resuming checks at once
  EXPECT_EQ(Checks(), paused + 1);
  EXPECT_EQ(Buttons(), "active/-");
}

TEST_F(VideoCardTest, WithoutNetworkTheVideoIsNeverReady) {
  ads->enabled = ads->ready = true;
  Build<HintsShopCard>();
  engine::Device::SetReachability(engine::NetworkReachability::NotReachable);
  Show();
  EXPECT_FALSE(video->init);  // a disabled location: no periodic check
  EXPECT_EQ(Buttons(), "-/inactive");
  engine::Device::SetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST_F(VideoCardTest, ADisabledLocationShowsTheInactiveButtonAndSortsTheCardsAgain) {
  Build<CoinsShopCard>();
  engine::SceneObject* first = Create("Card first", list);
  first->AddComponent<CoinsShopCard>()->purchasableItem =
      Item("money_pack_5", ItemType::Coins, PurchaseType::ForCoins, 1);
  first->transform().SetAsFirstSibling();
  CoinsShopItemsSort::trueItemsOrder = {"money_pack_video", "money_pack_5"};
  Show();
  EXPECT_FALSE(video->init);
  EXPECT_EQ(Buttons(), "-/inactive");
  CheckSeconds(2);
  EXPECT_EQ(Checks(), 0);
  EXPECT_EQ(list->transform().GetChild(0)->gameObject().name(), "Card video");
}

TEST_F(VideoCardTest, AVideoCardOfAnotherKindIsLeftAlone) {
  ads->enabled = ads->ready = true;
  Build<SkipsShopCard>();
  Show();
  CheckSeconds(2);
  EXPECT_FALSE(video->init);
  EXPECT_EQ(Checks(), 0);
  EXPECT_EQ(Buttons(), "active/inactive");
}

}  // namespace
}  // namespace economy_testing
