/*
 * Keeps the button active only if ad removal can be bought at the moment it is enabled, and passes
 * a click on as a purchase. A button that hid itself is checked again only when something
 * activates it.
 */
#include "services/banner_x_button_in_app.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "services/economy_link.h"

void BannerXButtonInApp::OnEnable() {
  engine::Debug::Log("ON ENABLE BANNER X BUTTON");
  if (CheckIfInAppAvailable()) return;
  engine::Debug::Log("BANNER X BUTTON NOT AVAILABLE");
  gameObject().SetActive(false);
}

bool BannerXButtonInApp::CheckIfInAppAvailable() const {
  const EconomyLink& economy = EconomyLink::Get();
  const std::optional<EconomyLink::Wallet> wallet = economy.wallet();
  // An absent wallet counts as not available, and it is tested before its content is read.
  return economy.HasEconomy() && wallet && !wallet->adsAreRemoved && economy.AdRemovalItem();
}

void BannerXButtonInApp::XButtonClicked() {
  EconomyLink& economy = EconomyLink::Get();
  // The economy and the item are looked up anew, since either may have changed since the button
  // was enabled.
  if (!economy.HasEconomy()) return;
  if (engine::Asset* item = economy.AdRemovalItem()) economy.PurchaseItem(item);
}

ENGINE_REGISTER_TYPE(BannerXButtonInApp) {
  t.Method("CheckIfInAppAvailable", &BannerXButtonInApp::CheckIfInAppAvailable);
  t.Method("XButtonClicked", &BannerXButtonInApp::XButtonClicked);
}
