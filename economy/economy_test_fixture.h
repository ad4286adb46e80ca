#pragma once

// Test support for the economy: a wallet with the economy manager, the dialog hub with plain
// screens (from the shell fixture), an ad manager whose videos a test switches on, a sound manager
// that records what it plays, a settable wall clock, saves kept across simulated relaunches, and
// the process-wide statics of the economy put back after each test.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/coins_shop_items_sort.h"
#include "economy/dailyor_spin_reward_dialog.h"
#include "economy/economy_manager.h"
#include "economy/hints_shop_items_sort.h"
#include "economy/offer_item.h"
#include "economy/offer_rewarded_video_dialog.h"
#include "economy/purchasable_item.h"
#include "economy/reward_dialog.h"
#include "economy/rewardable_item.h"
#include "economy/shop_reward_dialog.h"
#include "economy/skips_shop_items_sort.h"
#include "economy/spin_the_wheel_dialog.h"
#include "economy/user_inventory.h"
#include "engine/core/paths.h"
#include "engine/platform/date_time.h"
#include "engine/platform/wall_clock.h"
#include "engine/testing/temp_folder.h"
#include "presentation/blur_renderer.h"
#include "presentation/sound_manager.h"
#include "services/ads_manager.h"
#include "shell/constants.h"
#include "shell/shell_test_fixture.h"

namespace economy_testing {

using Economy::EconomyManager;
using Economy::Inventory::UserInventory;
using Economy::Items::PurchasableItem;
using Economy::Items::SpecialOfferItem;
using Economy::Rewards::RewardableItem;
using ItemType = PurchasableItem::ItemType;
using PurchaseType = PurchasableItem::PurchaseType;
using RewardKind = RewardableItem::OneReward::ItemType;
using Location = AdPlacementSettings::Location;

inline RewardableItem::OneReward Reward(RewardKind kind, int amount) {
  RewardableItem::OneReward r;
  r.itemType = kind;
  r.amount = amount;
  return r;
}

// Videos a test makes enabled or ready; every request is recorded (after the manager's own step),
// and so is every interstitial shown ("interstitial at LevelComplete").
class TestAds : public AdsManager {
 public:
  bool enabled = false;
  bool ready = false;
  bool rewardedInterstitialReady = false;
  std::vector<std::pair<PurchasableItem*, Location>> requests;
  std::vector<std::string> interstitials;

  void PlayVideoForItem(engine::Asset* item, Location location) override {
    AdsManager::PlayVideoForItem(item, location);
    requests.emplace_back(dynamic_cast<PurchasableItem*>(item), location);
  }
  bool IsRewardedVideoEnabled(Location /*location*/) override { return enabled; }
  bool IsRewardedVideoReady(Location /*location*/) override { return ready; }
  bool IsRewardedInterstitialReady(Location /*location*/) override { return rewardedInterstitialReady; }
  void ShowRewardedInterstitial(Location location) override {
    interstitials.push_back("rewarded interstitial at " + engine::EnumName(location));
  }
  void ShowInterstitial(Location location) override { interstitials.push_back("interstitial at " + engine::EnumName(location)); }
};

// Counts the requests to show and hide the blur, and draws none.
class CountingBlur : public BlurRenderer {
 public:
  int shown = 0;
  int hidden = 0;
  void Start() override { instance = this; }
  void ShowBlur() override { ++shown; }
  void HideBlur() override { ++hidden; }
};

class RecordingSounds : public SoundManager {
 public:
  std::vector<SoundItem> played;
  void PlaySound(SoundItem id) override { played.push_back(id); }
};

class EconomyFixture : public shell_testing::ShellFixture {
 public:
  EconomyFixture() {
    ResetEconomyStatics();
    manager = CreateWith<EconomyManager>("Economy");
    manager->inventory = &wallet;
    EconomyManager::refreshInventory.AddListener([this] { ++refreshes; });
  }
  ~EconomyFixture() override {
    RestartEngine();
    if (saves) {
      engine::Paths::SetDataFolder({});
      RestartEngine();
    }
    ResetEconomyStatics();
  }

  // From now on the saves live in a folder of the test's own, so that Relaunch() reads them back.
  // The engine starts afresh (nothing made before survives).
  void KeepSaves() {
    saves = std::make_unique<engine::testing::TempFolder>();
    engine::Paths::SetDataFolder(saves->path());
    RestartEngine();
    ResetEconomyStatics();
  }
  // The game quits (its saves written) and starts again with the wall clock at `utcNow`; the
  // test builds the scene anew.
  void Relaunch(engine::DateTime utcNow) {
    RestartEngine();
    ResetEconomyStatics();
    SetClock(utcNow);
  }
  // The wall clock: now is `utcNow` (local time two hours east), advancing with the frames.
  static void SetClock(engine::DateTime utcNow) { engine::WallClock::get().Set(utcNow, 120); }

  static void ResetEconomyStatics() {
    Constants::purchasableItemStatic.reset();
    Constants::rewardableItemStatic.reset();
    ShopRewardDialog::isEnabled = false;
    RewardDialog::isEnabled = false;
    DailyorSpinRewardDialog::isEnabled = false;
    SpinTheWheelDialog::autoStartWheelOnEnable = false;
    SpinTheWheelDialog::videoReadyForSpin = false;
    SpecialOfferRewardedVideoDialog::rewardedVideoType =
        SpecialOfferRewardedVideoDialog::SpecialOfferRewardedVideoType::Non_watchers;
    static const std::vector<std::string> coins = CoinsShopItemsSort::trueItemsOrder;
    static const std::vector<std::string> hints = HintsShopItemsSort::trueItemsOrder;
    static const std::vector<std::string> skips = SkipsShopItemsSort::trueItemsOrder;
    CoinsShopItemsSort::trueItemsOrder = coins;
    HintsShopItemsSort::trueItemsOrder = hints;
    SkipsShopItemsSort::trueItemsOrder = skips;
  }

  // The content object of a plain screen, where its dialog components go.
  static engine::SceneObject* ContentOf(DialogInstance* d) {
    return &d->gameObject().transform().GetChild(0)->GetChild(0)->gameObject();
  }
  // An item owned by the test.
  PurchasableItem* Item(const std::string& id, ItemType type, PurchaseType purchase, int amount, int price = 0) {
    items.push_back(std::make_unique<PurchasableItem>());
    items.back()->SetName(id);
    return Fill(*items.back(), id, type, purchase, amount, price);
  }
  SpecialOfferItem* Offer(const std::string& id, std::vector<RewardableItem::OneReward> rewards, int price = 0) {
    auto offer = std::make_unique<SpecialOfferItem>();
    offer->SetName(id);
    Fill(*offer, id, ItemType::SpecialOffer, PurchaseType::ForCoins, 0, price);
    offer->rewards = std::move(rewards);
    SpecialOfferItem* raw = offer.get();
    items.push_back(std::move(offer));
    return raw;
  }
  TestAds* Ads() { return ads ? ads : (ads = CreateWith<TestAds>("Ads")); }
  RecordingSounds* Sounds() { return sounds ? sounds : (sounds = CreateWith<RecordingSounds>("Sounds")); }

  std::string Stored() const { return engine::Preferences::GetString(UserInventory::kPrefsKey); }

  std::unique_ptr<engine::testing::TempFolder> saves;
  UserInventory wallet;
  EconomyManager* manager = nullptr;
  TestAds* ads = nullptr;
  RecordingSounds* sounds = nullptr;
  int refreshes = 0;
  std::vector<std::unique_ptr<PurchasableItem>> items;

 private:
  static PurchasableItem* Fill(PurchasableItem& item, const std::string& id, ItemType type, PurchaseType purchase,
                               int amount, int price) {
    item.remoteConfigId = id;
    item.itemType = type;
    item.purchaseType = purchase;
    item.amount = amount;
    item.priceInCoins = price;
    return &item;
  }
};

}  // namespace economy_testing
