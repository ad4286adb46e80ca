/*
 * Chooses between a video card's active and inactive button by polling the ads manager. OnEnable()
 * starts the polling once the card's placement is known and enabled. Update() then calls
 * CheckAvailability() whenever game time has passed the stored moment, which lies further ahead
 * while a video is ready. A click or a pause drops the ready state and makes the next check due at
 * once, and a return from pause checks without waiting for Update().
 */
#include "economy/shop_rewarded_video_availability.h"

#include <string>

#include "economy/coins_shop_card.h"
#include "economy/coins_shop_items_sort.h"
#include "economy/economy_ui.h"
#include "economy/hints_shop_card.h"
#include "economy/hints_shop_items_sort.h"
#include "economy/skips_shop_items_sort.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/platform/device.h"
#include "services/ads_manager.h"

using Location = AdPlacementSettings::Location;

namespace {

bool Reachable() { return engine::Device::reachability() != engine::NetworkReachability::NotReachable; }

std::string Bool(bool b) { return b ? "True" : "False"; }

}  // namespace

// The kind is read from the card component on the object; with no placement, OnEnable() and
// CheckAvailability() do nothing.
std::optional<Location> ShopRewardedVideoAvailability::CardLocation() const {
  if (!ShopVideoCard) return std::nullopt;
  if (ShopVideoCard->GetComponent<CoinsShopCard>()) return Location::ShopItemCoins;
  if (ShopVideoCard->GetComponent<HintsShopCard>()) return Location::ShopItemHints;
  return std::nullopt;
}

void ShopRewardedVideoAvailability::ShowButtons(bool available) {
  economy_ui::SetShown(ShopVideoCardActiveButton, available);
  economy_ui::SetShown(ShopVideoCardInActiveButton, !available);
}

// More than a query: each refusal also switches the buttons and asks for a new sort. A missing ads
// manager or no network counts as refused.
bool ShopRewardedVideoAvailability::LocationEnabled(Location location) {
  AdsManager* ads = AdsManager::instance.get();
  if (ads && ads->IsRewardedVideoEnabled(location) && Reachable()) return true;
  ShowButtons(false);
  // The order component beside this one (when there is one) sorts again a frame later.
  if (auto* coins = GetComponent<CoinsShopItemsSort>()) coins->SetChildIndexAfter1Frame();
  if (auto* hints = GetComponent<HintsShopItemsSort>()) hints->SetChildIndexAfter1Frame();
  if (auto* skips = GetComponent<SkipsShopItemsSort>()) skips->SetChildIndexAfter1Frame();
  return false;
}

void ShopRewardedVideoAvailability::OnEnable() {
  const std::optional<Location> location = CardLocation();
  // Until a placement has passed this test once, init stays false and Update() does nothing.
  if (!location || !LocationEnabled(*location)) return;
  init = true;
  temp_available = false;
  // Zero makes the check due at the first update with a game time above zero.
  time = 0;
}

void ShopRewardedVideoAvailability::Update() {
  if (!init || !(time < engine::Time::time())) return;
  // The wait is chosen from the previous result, before the new check. If a video turns ready at
  // the check at 20 s, the next check comes just after 21 s, and the one after that some 10 s
  // later.
  time = engine::Time::time() + (temp_available ? t_offset_available : t_offset_not_available);
  CheckAvailability();
}

void ShopRewardedVideoAvailability::CheckAvailability() {
  const std::optional<Location> location = CardLocation();
  if (!location) return;
  const bool before = temp_available;
  if (!LocationEnabled(*location)) return;
  AdsManager* ads = AdsManager::instance.get();
  temp_available = ads && ads->IsRewardedVideoReady(*location) && Reachable();
  // CardLocation() gives only coins or hints, so whatever is not coins is hints.
  const char* shop = *location == Location::ShopItemCoins ? "SHOP COINS" : "SHOP HINTS";
  engine::Debug::Log(std::string(shop) + " SETUP VIDEO CARD AVAILABILITY before : " + Bool(before) +
                     " AND AFTER CHECK : " + Bool(temp_available));
  ShowButtons(temp_available);
  if (before != temp_available) engine::Debug::Log("PROMENA DOSTUPNOSTI");
}

void ShopRewardedVideoAvailability::VideoClicked() {
  temp_available = false;
  // Makes the next Update() check again instead of waiting out the rest of up to 10 s.
  time = 0;
  ShowButtons(false);
}

// The check on return does not look at init, so it also runs when the polling never started.
void ShopRewardedVideoAvailability::OnApplicationPause(bool paused) {
  if (paused)
    VideoClicked();
  else
    CheckAvailability();
}

ENGINE_REGISTER_TYPE(ShopRewardedVideoAvailability) {
  t.Field("ShopVideoCard", &ShopRewardedVideoAvailability::ShopVideoCard);
  t.Field("ShopVideoCardActiveButton", &ShopRewardedVideoAvailability::ShopVideoCardActiveButton);
  t.Field("ShopVideoCardInActiveButton", &ShopRewardedVideoAvailability::ShopVideoCardInActiveButton);
  t.Field("init", &ShopRewardedVideoAvailability::init);
  t.Field("temp_available", &ShopRewardedVideoAvailability::temp_available);
  t.Field("time", &ShopRewardedVideoAvailability::time);
  t.Field("t_offset_available", &ShopRewardedVideoAvailability::t_offset_available);
  t.Field("t_offset_not_available", &ShopRewardedVideoAvailability::t_offset_not_available);
  t.Method("CheckAvailability", &ShopRewardedVideoAvailability::CheckAvailability);
  t.Method("VideoClicked", &ShopRewardedVideoAvailability::VideoClicked);
}
