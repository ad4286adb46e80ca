/*
 * Drives the economy manager through its public calls and checks the wallet, the saved
 * preferences, the log, the dialog events and the count of balance-changed events. The first
 * fixture puts a hand-filled wallet under a bare manager, the second builds wallet, bundle and
 * manager from authored JSON, and the third adds ads, sounds and offers for purchases. The wallet
 * and the manager's event are shared state, so a listener has to be added after the manager wakes
 * and the wallet set before a call. Expected balances are the starting balances plus or minus the
 * amounts in the test.
 */
#include "economy/economy_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/content_document.h"
#include "engine/data/preferences.h"
#include "engine/testing/engine_fixture.h"

namespace {

using Economy::EconomyManager;
using Economy::Inventory::UserInventory;
using Economy::Items::PurchasableItem;
using Economy::Rewards::RewardableItem;
using Kind = RewardableItem::OneReward::ItemType;

// The kind and amount go in unchecked, so a test can cast a number that names no kind, such as
// Kind(7).
RewardableItem::OneReward Reward(Kind kind, int amount) {
  RewardableItem::OneReward r;
  r.itemType = kind;
  r.amount = amount;
  return r;
}

// The four balances differ from each other (30, 4, 2, 6), so a value read from or added to the
// wrong field shows up in a test.
class EconomyTest : public engine::testing::EngineFixture {
 protected:
  EconomyTest() {
    wallet.coinsBalance = 30;
    wallet.hintsBalance = 4;
    wallet.skipsBalance = 2;
    wallet.freeHintsBalance = 6;
    manager = CreateWith<EconomyManager>("Economy");
    manager->inventory = &wallet;
    // Has to follow the creation of the manager: waking makes the event anew and would drop a
    // listener added earlier.
    EconomyManager::refreshInventory.AddListener([this] { ++refreshes; });
  }
  UserInventory wallet;
  EconomyManager* manager = nullptr;
  int refreshes = 0;
};

// Hints answers 4 although 6 free hints are held as well, since free hints are not part of the
// balance. The item types without a balance answer 0 instead of throwing.
TEST_F(EconomyTest, BalancesByItemType) {
  const std::vector<std::pair<PurchasableItem::ItemType, int>> cases = {
      {PurchasableItem::ItemType::Coins, 30},       {PurchasableItem::ItemType::Hints, 4},
      {PurchasableItem::ItemType::Skips, 2},        {PurchasableItem::ItemType::SpecialOffer, 0},
      {PurchasableItem::ItemType::DurableInApp, 0}, {PurchasableItem::ItemType::BckupOffer, 0},
  };
  for (const auto& [type, balance] : cases) EXPECT_EQ(manager->GetBalance(type), balance) << int(type);
}

// Traced: coins 30 + 50 = 80, hints 4 + 2 = 6, skips 2 + 1 = 3. Rewarded hints go to the paid
// balance, so the free hints stay at 6. The event comes once for the bundle, not once per entry.
TEST_F(EconomyTest, ARewardAddsEachEntrySavesAndRaisesTheRefreshOnce) {
  RewardableItem bundle;
  bundle.rewards = {Reward(Kind::Coins, 50), Reward(Kind::Hints, 2), Reward(Kind::Skips, 1)};
  manager->RewardItem(&bundle);
  EXPECT_EQ(wallet.coinsBalance, 80);
  EXPECT_EQ(wallet.hintsBalance, 6);
  EXPECT_EQ(wallet.skipsBalance, 3);
  EXPECT_EQ(wallet.freeHintsBalance, 6);
  EXPECT_EQ(refreshes, 1);
  // The whole text is compared, so renaming, reordering or adding a saved field breaks this test.
  EXPECT_EQ(engine::Preferences::GetString("LocalUserInventory"),
            R"({"coinsBalance":80,"hintsBalance":6,"skipsBalance":3,"adsAreRemoved":false,"freeHintsBalance":6})");
  EXPECT_EQ(bundle.rewards.size(), 3u);  // the bundle itself is not changed
}

// Saving belongs to the adding of an entry, so a bundle without entries leaves no stored wallet.
// The event is raised after the entries whatever their number, hence the one refresh.
TEST_F(EconomyTest, AnEmptyBundleGrantsNothing) {
  RewardableItem bundle;
  manager->RewardItem(&bundle);
  EXPECT_EQ(wallet.coinsBalance, 30);
  EXPECT_FALSE(engine::Preferences::HasKey("LocalUserInventory"));
  EXPECT_EQ(refreshes, 1);
}

// The bad kind stands in the middle to show both sides of the throw: the 5 coins before it are
// added and saved (30 + 5 = 35), while the hint after it is not reached. The throw also skips the
// event, so displays are not told of the added coins.
TEST_F(EconomyTest, AnUnknownRewardKindIsOutOfRangeAndKeepsWhatCameBefore) {
  RewardableItem bundle;
  bundle.rewards = {Reward(Kind::Coins, 5), Reward(Kind(7), 1), Reward(Kind::Hints, 1)};
  EXPECT_THROW(manager->RewardItem(&bundle), std::out_of_range);
  EXPECT_EQ(wallet.coinsBalance, 35);
  EXPECT_EQ(wallet.hintsBalance, 4);
  EXPECT_EQ(refreshes, 0);
  EXPECT_NE(engine::Preferences::GetString("LocalUserInventory").find("\"coinsBalance\":35"), std::string::npos);
}

TEST_F(EconomyTest, SetupClearsThePerLevelCounters) {
  manager->numberOfHintsOnLevel = 3;
  manager->numberOfSkipsOnLevel = 2;
  manager->numberOfMinigameSkipsOnLevel = 1;
  manager->Setup();
  EXPECT_EQ(manager->numberOfHintsOnLevel, 0);
  EXPECT_EQ(manager->numberOfSkipsOnLevel, 0);
  EXPECT_EQ(manager->numberOfMinigameSkipsOnLevel, 0);
}

// The first step runs the manager's Start, which raises the event, and the second step must not
// raise it again. The event is static and so shared by all managers, which is why a second one
// waking empties the listener list of the first.
TEST_F(EconomyTest, TheFirstFrameRaisesTheRefreshForListenersAddedAfterWaking) {
  Step();
  EXPECT_EQ(refreshes, 1);
  Step();
  EXPECT_EQ(refreshes, 1);
  // A second manager waking makes the event anew: listeners added before are dropped.
  CreateWith<EconomyManager>("Economy 2")->inventory = &wallet;
  EXPECT_EQ(EconomyManager::refreshInventory.listenerCount(), 0u);
}

}  // namespace

namespace {

// The economy as authored content: the wallet, a bundle and the manager referring to them.
constexpr const char* kEconomy = R"({
  "assets": [
    {"type": "UserInventory", "id": "wallet", "name": "Wallet", "fields": {"coinsBalance": 10, "skipsBalance": 0}},
    {"type": "RewardableItem", "id": "reward", "name": "LevelReward", "fields": {
       "remoteConfigId": "level_reward", "rewards": [{"itemType": "Skips", "amount": 2}, {"itemType": 0, "amount": 25}]}}
  ],
  "objects": [
    {"name": "Economy", "components": [{"type": "EconomyManager", "fields": {"inventory": {"ref": "wallet"}}}]},
    {"name": "Grant", "components": [{"type": "SpecialOfferController"}]}
  ]
})";

// Starts without a manager or wallet of its own; both come from the JSON above.
class EconomyContentTest : public engine::testing::EngineFixture {};

TEST_F(EconomyContentTest, TheAuthoredEconomyGrantsItsBundle) {
  engine::ContentTargets targets;
  targets.scene = &scene();
  targets.settings = &engine().settings();
  std::string error;
  auto built = engine::ContentDocument::Build(kEconomy, "economy.json", targets, error);
  ASSERT_TRUE(built) << error;
  std::vector<engine::Asset*> assets;
  // Bare pointers into what `built` owns, so `built` has to stay alive as long as they are used.
  for (const auto& a : built->assets) assets.push_back(a.get());
  engine::ContentDocument::Wake(assets, built->roots);
  // The manager is found through the static instance, so this has to come after Wake.
  EconomyManager* manager = EconomyManager::instance.get();
  ASSERT_NE(manager, nullptr);
  // Index 1 is the bundle, second in the JSON's asset list; reordering that list breaks the cast.
  // Its entries name the kind once by name and once by number, and both must load: skips 0 + 2 =
  // 2, coins 10 + 25 = 35.
  auto* reward = dynamic_cast<RewardableItem*>(assets[1]);
  ASSERT_NE(reward, nullptr);
  manager->RewardItem(reward);
  EXPECT_EQ(manager->GetBalance(PurchasableItem::ItemType::Skips), 2);
  EXPECT_EQ(manager->GetBalance(PurchasableItem::ItemType::Coins), 35);
}

}  // namespace

#include "economy/economy_test_fixture.h"
#include "economy/offer_controller.h"
#include "economy/remove_ads_for_x_item.h"
#include "engine/data/preferences_extension.h"
#include "services/remove_banner_for_x_controller.h"

namespace economy_testing {
namespace {

using engine::Preferences;
using ::testing::ElementsAre;

// Replaces the controller's reaction to running out of coins and hints with a counter, so a test
// can see how often the manager calls it.
class CountingOffers : public SpecialOfferController {
 public:
  int zeroCalls = 0;
  void ZeroCoinsHints() override { ++zeroCalls; }
};

// Free hints start at 0, so a spent hint comes from the paid balance unless a test sets free ones.
class PurchaseTest : public EconomyFixture {
 protected:
  PurchaseTest() {
    Hub();
    wallet.coinsBalance = 300;
    wallet.hintsBalance = 2;
    wallet.skipsBalance = 1;
    wallet.freeHintsBalance = 0;
  }
};

TEST_F(PurchaseTest, ForCoinsPaysThenGrantsOrRefusesAndChangesNothing) {
  struct Case {
    int price;
    bool bought;
    int coins, hints, refreshes;
  };
  // The prices sit around the 300 coins held: 100 leaves 200, 300 is still affordable and leaves
  // 0, 301 is refused. A successful purchase raises the event twice, a refused one not at all.
  for (const Case c : {Case{100, true, 200, 5, 2}, Case{300, true, 0, 5, 2}, Case{301, false, 300, 2, 0}}) {
    // Cleared for each price, together with a new wallet, so that neither saved balances nor a
    // zero marker of the row before carries over.
    Preferences::DeleteAll();
    UserInventory w;
    w.coinsBalance = 300;
    w.hintsBalance = 2;
    manager->inventory = &w;
    w.LoadInventory();
    const std::string before = Stored();
    refreshes = 0;
    PurchasableItem* pack = Item("hint_pack_1", ItemType::Hints, PurchaseType::ForCoins, 3, c.price);
    EXPECT_EQ(manager->PurchaseItem(pack), c.bought) << c.price;
    EXPECT_EQ(w.coinsBalance, c.coins) << c.price;
    EXPECT_EQ(w.hintsBalance, c.hints) << c.price;
    EXPECT_EQ(refreshes, c.refreshes) << c.price;
    EXPECT_EQ(Stored() != before, c.bought) << c.price;
    EXPECT_EQ(Preferences::HasKey("zero_coins_1_log"), c.coins == 0) << c.price;
  }
  // Three lines for two sales: the attempt is logged for the refused price as well. The 3 in the
  // text is the item's amount, not its price.
  EXPECT_EQ(log.Count("<color=white>ECONOMY MANAGER PURCHASE ITEM FOR COINS : Hints AMOUNT : 3</color>"), 3);
}

TEST_F(PurchaseTest, ForVideoAsksForAVideoAtTheItemTypesLocationAndGrantsNothingYet) {
  Ads()->allAdsInitialized = true;
  // Without a controller holding them, the two video offers would be refused as not grantable and
  // no video would be asked for.
  auto* offers = CreateWith<SpecialOfferController>("Offers");  // it holds the video offers
  offers->s_offer_rv_non_watchers = Offer("rv_non_watchers", {Reward(RewardKind::Hints, 2)});
  offers->bckup_rv_offer = Offer("rv_backup", {Reward(RewardKind::Skips, 1)});
  struct Case {
    ItemType type;
    bool asks;
    Location location;
  };
  const Case cases[] = {
      {ItemType::Coins, true, Location::ShopItemCoins},
      {ItemType::Hints, true, Location::ShopItemHints},
      {ItemType::Skips, true, Location::ShopItemSkips},
      {ItemType::RemoveAdsForXTime, true, Location::RemoveAdsForXHours},
      {ItemType::RVNonWatchers, true, Location::NonWatchers},
      {ItemType::BckupOffer, true, Location::BckupRVOffer},
      {ItemType::SpecialOffer, false, Location::Start},
      {ItemType::DurableInApp, false, Location::Start},
  };
  for (const Case& c : cases) {
    ads->requests.clear();
    ads->tempItem.reset();
    PurchasableItem* item = Item("video", c.type, PurchaseType::ForVideo, 50);
    EXPECT_FALSE(manager->PurchaseItem(item)) << engine::EnumName(c.type);
    ASSERT_EQ(ads->requests.size(), c.asks ? 1u : 0u) << engine::EnumName(c.type);
    // Rows that ask for nothing stop here, so their Location::Start is a filler that is not
    // compared.
    if (!c.asks) continue;
    EXPECT_EQ(ads->requests[0].second, c.location) << engine::EnumName(c.type);
    EXPECT_EQ(ads->tempItem.get(), item);
    EXPECT_EQ(ads->currentLocation, c.location);
  }
  EXPECT_EQ(wallet.coinsBalance, 300);
  EXPECT_EQ(refreshes, 0);
}

// Buying and granting are two steps: the purchase leaves the hints at 2, and the watched video
// adds the item's 2 to make 4. One refresh, as nothing was paid.
TEST_F(PurchaseTest, AWatchedVideoGrantsTheRememberedItem) {
  Ads()->allAdsInitialized = true;
  PurchasableItem* pack = Item("hint_pack_video", ItemType::Hints, PurchaseType::ForVideo, 2);
  manager->PurchaseItem(pack);
  EXPECT_EQ(wallet.hintsBalance, 2);
  ads->RewardVideoWatched();
  EXPECT_EQ(wallet.hintsBalance, 4);
  EXPECT_EQ(Preferences::GetInt("total_videos_watched"), 1);
  EXPECT_EQ(refreshes, 1);
}

TEST_F(PurchaseTest, NoVideoIsRememberedWhileTheAdsAreNotInitialised) {
  manager->PurchaseItem(Item("money_pack_video", ItemType::Coins, PurchaseType::ForVideo, 50));
  ASSERT_EQ(Ads()->requests.size(), 0u);  // made after the purchase: the manager had no ad manager
  manager->PurchaseItem(Item("money_pack_video", ItemType::Coins, PurchaseType::ForVideo, 50));
  EXPECT_EQ(ads->requests.size(), 1u);
  // The request did reach the ad manager, but allAdsInitialized was not set here, so no item is
  // kept for a later grant.
  EXPECT_FALSE(ads->tempItem);
}

// What could not be granted is not paid for: the coins stay, no video is played, nothing is saved.
TEST_F(PurchaseTest, APurchaseThatCannotBeGrantedTakesNothing) {
  Ads()->allAdsInitialized = true;
  PurchasableItem* refused = Item("refused", ItemType::Hints, PurchaseType::ForCoins, -3, 50);
  // Runs the content check, which finds the negative amount, logs it and marks the item as
  // refused; the purchase below then goes by that mark.
  refused->OnEnable();  // as when loaded
  struct Case {
    const char* name;
    PurchasableItem* item;
    const char* why;
  };
  const Case cases[] = {
      {"an item type naming no grant", Item("odd", ItemType(9), PurchaseType::ForCoins, 5, 50), "its item type 9 names no grant"},
      {"an offer without its controller", Item("nw", ItemType::RVNonWatchers, PurchaseType::ForCoins, 0, 50),
       "no special-offer controller holds its offer"},
      {"the same for a video", Item("nw video", ItemType::BckupOffer, PurchaseType::ForVideo, 0),
       "no special-offer controller holds its offer"},
      {"a plain item typed as an offer", Item("plain", ItemType::SpecialOffer, PurchaseType::ForCoins, 0, 50),
       "it is typed SpecialOffer but is no special offer"},
      {"refused content", refused, "its content is refused"},
  };
  const std::string stored = Stored();
  // The coin prices are 50 against 300 coins held, so lack of money cannot be the cause of a
  // refusal. Each refusal logs one error with the item's remoteConfigId and the reason.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(manager->PurchaseItem(c.item));
    EXPECT_EQ(log.CountContaining(c.item->remoteConfigId + " cannot be granted (" + c.why + ")", engine::LogLevel::Error), 1);
  }
  EXPECT_EQ(wallet.coinsBalance, 300);
  EXPECT_EQ(wallet.hintsBalance, 2);
  EXPECT_EQ(Stored(), stored);
  EXPECT_EQ(refreshes, 0);
  EXPECT_THAT(ads->requests, ::testing::IsEmpty());
  EXPECT_EQ(log.CountContaining("PurchasableItem refused: the amount -3 is negative; the item is refused",
                                engine::LogLevel::Error),
            1);
}

// The price of 10 is affordable, so the purchase type alone decides. A null item is answered with
// false as well.
TEST_F(PurchaseTest, OtherPurchaseTypesAreRefused) {
  for (int type : {0, 3, -1}) {
    PurchasableItem* item = Item("odd", ItemType::Hints, PurchaseType(type), 5, 10);
    EXPECT_FALSE(manager->PurchaseItem(item)) << type;
  }
  EXPECT_EQ(wallet.coinsBalance, 300);
  EXPECT_EQ(wallet.hintsBalance, 2);
  EXPECT_EQ(refreshes, 0);
  EXPECT_FALSE(manager->PurchaseItem(nullptr));
}

// ItemPurchased is the granting half and takes no payment, whatever the purchase type says: coins
// go from 300 up to 420. Each of the three calls raises the event once.
TEST_F(PurchaseTest, BoughtCoinsHintsAndSkipsAreAdded) {
  Sounds();
  manager->ItemPurchased(Item("money_pack_0", ItemType::Coins, PurchaseType::ForCoins, 120));
  manager->ItemPurchased(Item("hint_pack_0", ItemType::Hints, PurchaseType::ForCoins, 3));
  manager->ItemPurchased(Item("skip_pack_0", ItemType::Skips, PurchaseType::ForCoins, 2));
  EXPECT_EQ(wallet.coinsBalance, 420);
  EXPECT_EQ(wallet.hintsBalance, 5);
  EXPECT_EQ(wallet.skipsBalance, 3);
  EXPECT_FALSE(wallet.adsAreRemoved);
  EXPECT_THAT(sounds->played, ElementsAre(SoundItem::Shop_Coins_Buy));  // coins only
  EXPECT_EQ(refreshes, 3);
  EXPECT_EQ(log.Count("<color=orange>ECONOMY MANAGER PURCHASED ITEM : 120</color>"), 1);
}

TEST_F(PurchaseTest, AnItemThatRemovesAdsStoresTheFlagAtOnce) {
  PurchasableItem* pack = Item("money_pack_5", ItemType::Coins, PurchaseType::ForCoins, 1000);
  pack->removeAds = true;
  manager->ItemPurchased(pack);
  EXPECT_TRUE(wallet.adsAreRemoved);
  EXPECT_NE(Stored().find(R"("adsAreRemoved":true)"), std::string::npos);

  // Storage is cleared and a new wallet set, so the flag found below can only come from the
  // durable purchase and not from the coin pack above.
  Preferences::DeleteAll();
  UserInventory other;
  manager->inventory = &other;
  manager->ItemPurchased(Item("remove_ads", ItemType::DurableInApp, PurchaseType::ForCoins, 0));
  // A durable purchase changes no balance: the flag is stored all the same.
  EXPECT_NE(Stored().find(R"("adsAreRemoved":true)"), std::string::npos);
  EXPECT_EQ(Constants::purchasableItemStatic.get(), items.back().get());
  EXPECT_TRUE(dialogEvents.empty());  // no dialog for a durable purchase
}

// Traced: 300 coins - 100 for the price + 500 rewarded = 700, and skips 1 + 2 = 3. The balances
// are already saved while the dialog is merely requested, so a dialog that granted the rewards
// again would double them. The dialog gets the offer through purchasableItemStatic, and
// rewardableItemStatic stays empty.
TEST_F(PurchaseTest, ASpecialOfferIsGrantedWhenBoughtAndItsDialogOnlyShowsIt) {
  SpecialOfferItem* offer =
      Offer("special_offer_3900_coins", {Reward(RewardKind::Coins, 500), Reward(RewardKind::Skips, 2)}, 100);
  Constants::rewardableItemStatic = nullptr;
  EXPECT_TRUE(manager->PurchaseItem(offer));
  EXPECT_EQ(wallet.coinsBalance, 700);
  EXPECT_EQ(wallet.skipsBalance, 3);
  EXPECT_NE(Stored().find(R"("coinsBalance":700,"hintsBalance":2,"skipsBalance":3)"), std::string::npos);
  EXPECT_EQ(Constants::purchasableItemStatic.get(), offer);
  EXPECT_FALSE(Constants::rewardableItemStatic);
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("show SuccessfulPurchaseDialog"));
}

TEST_F(PurchaseTest, TheRemoveBannerItemStartsTheBannerFreeWindow) {
  auto* banner = CreateWith<RemoveBannerForXController>("Banner");
  Economy::Items::RemoveAdsForXItem item;
  item.itemType = ItemType::RemoveAdsForXTime;
  item.durationOfTurnOff = 24;
  banner->removeAdsForXItem = &item;
  manager->ItemPurchased(&item);
  const int64_t start = engine::PreferencesExtension::GetLong("disableBannerTimeStart");
  EXPECT_GT(start, 0);
  // The start is the time of the purchase, so it is read back instead of being compared with a
  // fixed value. The duration counts hours and the stored times seconds: 24 * 3600 = 86400.
  EXPECT_EQ(engine::PreferencesExtension::GetLong("disableBannerTimeEnd"), start + 24 * 3600);
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close OfferRemoveBanner"));
  EXPECT_EQ(wallet.coinsBalance, 300);
}

// The bought items carry amount 0; what is granted comes from the offers set on the controller:
// hints 2 + 2 = 4, coins 300 + 30 = 330, then skips 1 + 1 = 2. Granting the first also puts the
// offer's origin back from LevelDone to Default.
TEST_F(PurchaseTest, WatchedVideoOffersGrantTheControllersOffer) {
  auto* offers = CreateWith<SpecialOfferController>("Offers");
  SpecialOfferItem* nonWatchers =
      Offer("rv_non_watchers", {Reward(RewardKind::Hints, 2), Reward(RewardKind::Coins, 30)});
  SpecialOfferItem* backup = Offer("rv_backup", {Reward(RewardKind::Skips, 1)});
  offers->s_offer_rv_non_watchers = nonWatchers;
  offers->bckup_rv_offer = backup;
  offers->specialOfferOrigin = SpecialOfferController::SpecialOfferOrigin::LevelDone;
  manager->ItemPurchased(Item("nw", ItemType::RVNonWatchers, PurchaseType::ForVideo, 0));
  EXPECT_EQ(wallet.hintsBalance, 4);
  EXPECT_EQ(wallet.coinsBalance, 330);
  EXPECT_EQ(offers->specialOfferOrigin, SpecialOfferController::SpecialOfferOrigin::Default);
  manager->ItemPurchased(Item("bk", ItemType::BckupOffer, PurchaseType::ForVideo, 0));
  EXPECT_EQ(wallet.skipsBalance, 2);
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close SpecialOfferRewardedVideo", "close SpecialOfferRewardedVideo"));
}

// Called directly, the grant throws on an unknown type, whereas PurchaseItem refuses the same type
// with a logged error and false.
TEST_F(PurchaseTest, AnUnknownItemTypeIsOutOfRangeAndGrantsNothing) {
  EXPECT_THROW(manager->ItemPurchased(Item("odd", ItemType(9), PurchaseType::ForCoins, 5)), std::out_of_range);
  EXPECT_EQ(wallet.coinsBalance, 300);
  EXPECT_EQ(refreshes, 0);
}

// Each kind has two markers, and a check that finds the kind run out writes the first one still
// missing. A later check writes nothing once both exist.
TEST_F(PurchaseTest, ZeroBalanceMarkersAreWrittenInTheirOrderTwiceAtMost) {
  auto* offers = CreateWith<CountingOffers>("Offers");
  wallet.coinsBalance = 150;
  wallet.hintsBalance = 1;
  wallet.skipsBalance = 1;
  const std::vector<std::string> keys = {"zero_all_1_log",   "zero_all_2_log",   "zero_skips_1_log",
                                         "zero_skips_2_log", "zero_hints_1_log", "zero_hints_2_log",
                                         "zero_coins_1_log", "zero_coins_2_log"};
  // One digit per key, in the order of `keys`: 1 where the key exists. "00100000" is thus the
  // first skips marker alone.
  auto present = [&] {
    std::string s;
    for (const std::string& k : keys) s += Preferences::HasKey(k) ? "1" : "0";
    return s;
  };
  manager->SpendSkip(false);  // skips 0
  EXPECT_EQ(present(), "00100000");
  manager->SpendHint();              // hints 0, coins 150
  EXPECT_EQ(present(), "00111000");  // skips still 0: its second marker
  EXPECT_EQ(offers->zeroCalls, 0);
  // An amount of 0 makes the purchase a pure payment of 60. Coins at 90 already count as run out,
  // while 150 above did not, so all three kinds are out now: the first "all", the second hints and
  // the first coins marker are added.
  manager->PurchaseItem(Item("cheap", ItemType::Skips, PurchaseType::ForCoins, 0, 60));  // coins 90, skips 0 again
  EXPECT_EQ(present(), "10111110");
  EXPECT_EQ(offers->zeroCalls, 1);
  manager->PurchaseItem(Item("free", ItemType::Hints, PurchaseType::ForCoins, 0, 0));
  EXPECT_EQ(present(), "11111111");
  manager->PurchaseItem(Item("free", ItemType::Hints, PurchaseType::ForCoins, 0, 0));
  EXPECT_EQ(present(), "11111111");
  // The offers controller is called for each of the three purchases, also for the last one, which
  // found all markers written. The limit of two holds for the markers, not for this call.
  EXPECT_EQ(offers->zeroCalls, 3);
  for (const std::string& k : keys) EXPECT_EQ(Preferences::GetString(k), "asd") << k;
}

// The single free hint goes first, leaving the 2 paid ones untouched; the next spend takes a paid
// one. Both count toward the level's hints.
TEST_F(PurchaseTest, SpentHintsAndSkipsAreCountedAndAnnounced) {
  wallet.freeHintsBalance = 1;
  manager->SpendHint();
  EXPECT_EQ(wallet.freeHintsBalance, 0);
  EXPECT_EQ(wallet.hintsBalance, 2);
  manager->SpendHint();
  EXPECT_EQ(wallet.hintsBalance, 1);
  manager->SpendSkip(true);
  EXPECT_EQ(manager->GetNumberOfHintsOnLevel(), 2);
  EXPECT_EQ(manager->GetNumberOfSkipsOnLevel(), 1);
  EXPECT_EQ(manager->GetNumberOfMinigameSkipsOnLevel(), 1);
  EXPECT_EQ(refreshes, 3);

  // With nothing to spend nothing changes and nothing is announced.
  manager->SpendSkip(false);
  // Still succeeds: it takes the last paid hint, 1 to 0, which gives the third counted hint and
  // the fourth refresh. The call after it is the one that finds nothing.
  manager->SpendHint();
  manager->SpendHint();
  EXPECT_EQ(manager->GetNumberOfHintsOnLevel(), 3);
  EXPECT_EQ(manager->GetNumberOfSkipsOnLevel(), 1);
  EXPECT_EQ(refreshes, 4);
  EXPECT_EQ(wallet.hintsBalance, 0);
}

// The check for zero balances follows a successful spend, so a failed one leaves no marker even
// though the hints are at 0.
TEST_F(PurchaseTest, SpendingWithAnEmptyWalletWritesNoMarker) {
  wallet.hintsBalance = 0;
  wallet.freeHintsBalance = 0;
  manager->SpendHint();
  EXPECT_EQ(manager->GetNumberOfHintsOnLevel(), 0);
  EXPECT_FALSE(Preferences::HasKey("zero_hints_1_log"));
}

// Two conditions have to hold together: the wallet's flag, which is why the first query is false,
// and a listed placement, which is why Resume stays false afterwards.
TEST_F(PurchaseTest, AdsCountAsRemovedOnlyAtTheListedPlacements) {
  manager->removedLocations = {Location::GameScreen, Location::LevelComplete};
  EXPECT_FALSE(manager->DidUserRemoveAds(Location::GameScreen));
  wallet.SetAdsAreRemoved();
  EXPECT_TRUE(manager->DidUserRemoveAds(Location::GameScreen));
  EXPECT_TRUE(manager->DidUserRemoveAds(Location::LevelComplete));
  EXPECT_FALSE(manager->DidUserRemoveAds(Location::Resume));
}

// The comparison is inclusive: 300 coins cover 300 but not 301. A type without a balance throws
// here, while GetBalance answers 0 for it.
TEST_F(PurchaseTest, BalanceQueries) {
  wallet.freeHintsBalance = 2;
  EXPECT_TRUE(manager->HasBalance(ItemType::Coins, 300));
  EXPECT_FALSE(manager->HasBalance(ItemType::Coins, 301));
  EXPECT_TRUE(manager->HasBalance(ItemType::Hints, 2));
  EXPECT_FALSE(manager->HasBalance(ItemType::Skips, 2));
  EXPECT_TRUE(manager->HasFreeHints(2));
  EXPECT_THROW(manager->HasBalance(ItemType::SpecialOffer, 1), std::out_of_range);
}

}  // namespace
}  // namespace economy_testing
