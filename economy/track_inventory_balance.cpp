/*
 * Keeps a text label in step with one wallet balance. Enabling subscribes to the economy's static
 * refresh event, which leads to BalanceChanged; that either writes the new value at once or raises
 * `animateBalance`, and Update then walks `balance` towards `newBalance` until they meet.
 */
#include "economy/track_inventory_balance.h"

#include <cstdlib>

#include "economy/economy_manager.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/ui/rich_text.h"

using Economy::EconomyManager;

void TrackInventoryBalance::OnEnable() {
  // Set before SetListener, which may call BalanceChanged at once and use the flag up; a
  // re-enabled display would otherwise count on from its old number.
  trackInstant = true;
  SetListener();
}

void TrackInventoryBalance::OnDisable() {
  // Drops a retry still waiting for the manager, so it cannot subscribe after the display is
  // disabled.
  CancelInvoke("SetListener");
  EconomyManager::refreshInventory.RemoveListener(listener_);
  listener_ = 0;
}

void TrackInventoryBalance::SetListener() {
  if (!EconomyManager::instance) {
    // The manager may wake later in the scene: asked again until it exists.
    Invoke("SetListener", 0.1f);
    return;
  }
  BalanceChanged();
  // Removing first keeps one subscription however often this runs.
  EconomyManager::refreshInventory.RemoveListener(listener_);
  listener_ = EconomyManager::refreshInventory.AddListener([this] { BalanceChanged(); }, this);
}

void TrackInventoryBalance::BalanceChanged() {
  const EconomyManager* economy = EconomyManager::instance.get();
  if (!economy) return;
  newBalance = economy->GetBalance(itemType);
  if (trackInstant || balance == -1) {
    balance = newBalance;
    SetText(std::to_string(balance));
  } else {
    animateBalance = true;
  }
  trackInstant = false;
}

// Each band starts above its own step (501 for 100, 101 for 10, 11 for 5), so a step never passes
// the target. Update gives the absolute gap.
int TrackInventoryBalance::StepFor(int gap) {
  if (gap > 500) return 100;
  if (gap > 100) return 10;
  if (gap > 10) return 5;
  return 1;
}

void TrackInventoryBalance::Update() {
  if (!animateBalance || trackInstant) return;
  if (balance == newBalance) {
    animateBalance = false;
  } else if (engine::Time::time() - timeOfLastRefresh > refreshTime) {
    timeOfLastRefresh = engine::Time::time();
    const int step = StepFor(std::abs(newBalance - balance));
    balance += newBalance > balance ? step : -step;
  }
  SetText(std::to_string(balance));
}

void TrackInventoryBalance::SetText(std::string text) {
  if (auto* label = GetComponent<engine::RichTextBase>()) label->SetText(prefix + text + sufix);
}

ENGINE_REGISTER_TYPE(TrackInventoryBalance) {
  t.Field("trackInstant", &TrackInventoryBalance::trackInstant);
  t.Field("refreshTime", &TrackInventoryBalance::refreshTime);
  t.Field("timeOfLastRefresh", &TrackInventoryBalance::timeOfLastRefresh);
  t.Field("prefix", &TrackInventoryBalance::prefix);
  t.Field("sufix", &TrackInventoryBalance::sufix);
  t.Field("balance", &TrackInventoryBalance::balance);
  t.Field("newBalance", &TrackInventoryBalance::newBalance);
  t.Field("itemType", &TrackInventoryBalance::itemType);
  t.Field("animateBalance", &TrackInventoryBalance::animateBalance);
  t.Method("BalanceChanged", &TrackInventoryBalance::BalanceChanged);
  t.Method("SetListener", &TrackInventoryBalance::SetListener);
  t.Method("SetText", &TrackInventoryBalance::SetText);
}
